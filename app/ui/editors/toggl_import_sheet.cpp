// The Toggl import sheet's pickers and day fields over its form.
#include "app/ui/editors/toggl_import_sheet.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QLabel>
#include <QShowEvent>

#include "app/ui/editors/busy_hold.h"
#include "app/ui/kit/bounded_menu.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

namespace {

QDate qDate(const Day& day) { return QDate(int(day.year), int(day.month), int(day.day)); }

Day day(const QDate& date) { return Day{date.year(), date.month(), date.day()}; }

// A date-only picker of calendar days, written as the ledger writes them.
QDateEdit* dayPicker(QWidget* parent) {
  auto* picker = new QDateEdit(parent);
  picker->setCalendarPopup(true);
  picker->setDisplayFormat("yyyy-MM-dd");
  picker->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
  return picker;
}

// The index of the entry standing for the value; entry 0 stands for none.
template <typename Value>
int indexOf(const std::vector<ImportChoice<Value>>& choices, const std::optional<Value>& value) {
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (choices[i].value == value) return int(i);
  }
  return 0;
}

}  // namespace

TogglImportSheet::TogglImportSheet(std::vector<TogglProject> sources, const Snapshot& snapshot, std::int64_t now,
                                   TogglImportRun runImport, QWidget* parent)
    : CompactSheet("Import Toggl Track time", "Import completed time", 480, parent),
      form_(std::move(sources), snapshot, now),
      runImport_(std::move(runImport)) {
  setObjectName("toggl-import-editor");
  QFormLayout* rows = addForm();
  source_ = new BoundedComboBox(this);
  for (const auto& choice : form_.sourceChoices()) source_->addItem(QString::fromStdString(choice.label));
  target_ = new BoundedComboBox(this);
  for (const auto& choice : form_.targetChoices()) target_->addItem(QString::fromStdString(choice.label));
  first_ = dayPicker(this);
  last_ = dayPicker(this);
  rows->addRow("Toggl project", source_);
  rows->addRow("Quillfen project", target_);
  rows->addRow("First day", first_);
  rows->addRow("Last day", last_);
  addText(QString::fromStdString(form_.rangeNote()));
  addText(TogglImportForm::overlapNote);
  warning_ = addText(TogglImportForm::rangeWarning, true);
  static_cast<ThemedLabel*>(warning_)->setColor(Theme::recording.current());

  connect(source_, &QComboBox::activated, this, [this](int index) {
    form_.source = form_.sourceChoices()[std::size_t(index)].value;
    refresh();
  });
  connect(target_, &QComboBox::activated, this, [this](int index) {
    form_.target = form_.targetChoices()[std::size_t(index)].value;
    refresh();
  });
  connect(first_, &QDateEdit::dateChanged, this, [this](const QDate& date) {
    form_.start = day(date);
    refresh();
  });
  connect(last_, &QDateEdit::dateChanged, this, [this](const QDate& date) {
    form_.last = day(date);
    refresh();
  });
  connect(this, &CompactSheet::submit, this, [this] {
    if (std::optional<TogglImportRequest> request = form_.request()) {
      runImport_(request->project, request->target, request->start, request->endExclusive);
    }
  });
  showForm();
}

void TogglImportSheet::showEvent(QShowEvent* event) {
  // Each showing starts again from the shown period, not from an earlier choice.
  if (!event->spontaneous()) {
    form_.applyDefaults();
    showForm();
  }
  CompactSheet::showEvent(event);
}

void TogglImportSheet::showForm() {
  source_->setCurrentIndex(indexOf(form_.sourceChoices(), form_.source));
  target_->setCurrentIndex(indexOf(form_.targetChoices(), form_.target));
  first_->setDate(qDate(form_.start));
  last_->setDate(qDate(form_.last));
  refresh();
}

void TogglImportSheet::refresh() {
  warning_->setVisible(!form_.rangeValid());
  setCanSubmit(form_.canImport());
}

CompactSheet* togglImportEditor(LedgerModel& model, std::vector<TogglProject> sources, const Snapshot& snapshot,
                                TogglImportRun runImport, QWidget* parent) {
  auto* sheet = new TogglImportSheet(std::move(sources), snapshot, QDateTime::currentMSecsSinceEpoch(),
                                     std::move(runImport), parent);
  holdSaveWhileBusy(*sheet, model);
  return sheet;
}

}  // namespace pendrel
