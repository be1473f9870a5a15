// The "What" group's rows and bindings.
#include "app/ui/reports/report_what_options.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/ui/kit/report_day_picker.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/reports/report_project_list.h"

namespace pendrel {

namespace {

using namespace ReportOptionFields;

QString qtext(const std::string& text) { return QString::fromStdString(text); }

// A box the changing control stands in: the client menu, whose entries are fixed once made.
class Slot : public QWidget {
 public:
  Slot() {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
  }

  void put(QWidget* control) {
    if (QLayoutItem* old = layout()->takeAt(0)) {
      old->widget()->hide();
      old->widget()->deleteLater();
      delete old;
    }
    layout()->addWidget(control);
  }
};

SheetMenu* clientMenu(ReportModel& report) {
  const ReportBinding<std::string> binding = ReportWhatOptions::clientBinding(report);
  SheetMenuGroup names;
  for (const std::string& client : report.clients()) names.append({qtext(client), qtext(client)});
  auto* menu = new SheetMenu({names}, qtext(binding.get()), "Choose a client");
  menu->setAccessibleName("Client");
  QObject::connect(menu, &SheetMenu::selectionChanged, menu,
                   [binding](const QVariant& value) { binding.set(value.toString().toStdString()); });
  QObject::connect(&report, &ReportModel::clientChanged, menu,
                   [menu, binding] { menu->setSelection(qtext(binding.get())); });
  return menu;
}

ReportDayPicker* dayPicker(ReportModel& report, const QString& label, const ReportBinding<std::string>& binding) {
  auto* picker = new ReportDayPicker(label, qtext(binding.get()));
  QObject::connect(picker, &ReportDayPicker::dayChanged, picker,
                   [binding](const QString& day) { binding.set(day.toStdString()); });
  followOptions(report, picker, [picker, binding] { picker->setDay(qtext(binding.get())); });
  return picker;
}

QWidget* body(ReportModel& report) {
  return rows({
      ReportWhatOptions::clientField(report),
      ReportWhatOptions::projectsField(report),
      ReportWhatOptions::periodField(report),
      ReportWhatOptions::whoField(report),
      optionSwitch(report, &ReportOptions::billableOnly, "Billable work only",
                   QStringLiteral("Leave out internal and personal projects.")),
      ReportWhatOptions::expensesField(report),
  });
}

}  // namespace

ReportWhatOptions::ReportWhatOptions(ReportModel& report, QWidget* parent)
    : ReportOptionGroup(ReportOptionRules::what, report.settings(), [&report] { return body(report); }, parent) {}

SheetField* ReportWhatOptions::clientField(ReportModel& report) {
  auto* slot = new Slot;
  slot->put(clientMenu(report));
  QObject::connect(&report, &ReportModel::clientsChanged, slot, [slot, &report] { slot->put(clientMenu(report)); });
  return new SheetField("Client", std::nullopt, slot);
}

SheetField* ReportWhatOptions::projectsField(ReportModel& report) {
  auto* content = new QWidget;
  auto* stack = new QVBoxLayout(content);
  stack->setContentsMargins(0, 0, 0, 0);
  auto* none = new ThemedLabel("This client has no projects yet.", TextStyle::footnote, SheetTheme::muted);
  none->setFont(systemFont(12));
  stack->addWidget(none);
  auto* list = new ReportProjectList(report);
  stack->addWidget(list);
  auto* field = new SheetField("Projects", std::nullopt, content);
  const auto follow = [&report, field, none, list] {
    const std::size_t total = report.projectNames().size();
    field->setNote(qtext(ReportOptionRules::projectsNote(report.projects().size(), total)));
    none->setVisible(total == 0);
    list->setVisible(total > 0);
  };
  follow();
  QObject::connect(&report, &ReportModel::clientsChanged, field, follow);
  QObject::connect(&report, &ReportModel::clientChanged, field, follow);
  QObject::connect(&report, &ReportModel::projectsChanged, field, follow);
  return field;
}

SheetField* ReportWhatOptions::periodField(ReportModel& report) {
  auto* block = new QWidget;
  auto* stack = new QVBoxLayout(block);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(10);

  const ReportBinding<ReportRangeChoice> range = rangeBinding(report);
  auto* menu = new SheetMenu(menuGroups(ReportChoices::ranges()), int(range.get()));
  menu->setAccessibleName("Period");
  QObject::connect(menu, &SheetMenu::selectionChanged, menu,
                   [range](const QVariant& value) { range.set(ReportRangeChoice(value.toInt())); });
  followOptions(report, menu, [menu, range] { menu->setSelection(int(range.get())); });
  stack->addWidget(menu);

  auto* days = new QWidget;
  days->setObjectName("report-custom-days");
  auto* pair = new QHBoxLayout(days);
  pair->setContentsMargins(0, 0, 0, 0);
  pair->setSpacing(10);
  pair->addWidget(dayPicker(report, "First day", startBinding(report)), 1, Qt::AlignVCenter);
  pair->addWidget(dayPicker(report, "Last day", endBinding(report)), 1, Qt::AlignVCenter);
  followOptions(report, days, [days, &report] { days->setVisible(report.isCustomRange()); });
  stack->addWidget(days);

  auto* error = new ThemedLabel({}, TextStyle::footnote, Theme::ink(Theme::Tint::red));
  error->setObjectName("report-range-error");
  error->setFont(systemFont(12));
  error->setWordWrap(true);
  const auto showError = [error, &report] {
    error->setText(qtext(report.rangeError().value_or("")));
    error->setVisible(report.rangeError().has_value());
  };
  showError();
  QObject::connect(&report, &ReportModel::rangeErrorChanged, error, showError);
  stack->addWidget(error);
  return new SheetField("Period", std::nullopt, block);
}

SheetField* ReportWhatOptions::whoField(ReportModel& report) {
  return new SheetField("Who", std::nullopt, segments(report, &ReportOptions::who, ReportChoices::who(), "Who"));
}

SheetField* ReportWhatOptions::expensesField(ReportModel& report) {
  SheetSegments* control = segments(report, &ReportOptions::expenses, ReportChoices::expenses(), "Expenses");
  auto* field = new SheetField("Expenses", std::nullopt, control);
  followOptions(report, field, [&report, field, control] {
    const std::optional<std::string> note = ReportOptionRules::expensesNote(report.options());
    field->setNote(note ? std::optional(qtext(*note)) : std::nullopt);
    applyState(control, ReportOptionRules::expenses(report.options()));
  });
  return field;
}

ReportBinding<std::string> ReportWhatOptions::clientBinding(ReportModel& report) {
  return {[&report] { return report.client(); }, [&report](const std::string& client) { report.select(client); }};
}

ReportBinding<ReportRangeChoice> ReportWhatOptions::rangeBinding(ReportModel& report) {
  return {[&report] { return ReportRangeChoices::of(report.options().range); },
          [&report](const ReportRangeChoice& choice) { report.choose(choice); }};
}

ReportBinding<std::string> ReportWhatOptions::startBinding(ReportModel& report) {
  return {[&report] { return report.customDays().first; },
          [&report](const std::string& day) { report.setCustom(day, std::nullopt); }};
}

ReportBinding<std::string> ReportWhatOptions::endBinding(ReportModel& report) {
  return {[&report] { return report.customDays().second; },
          [&report](const std::string& day) { report.setCustom(std::nullopt, day); }};
}

}  // namespace pendrel
