// The entry sheet's two layouts over its model: duration, presets and activity, or description, amount and reimbursing.
#include "app/ui/editors/entry_editor.h"

#include <QLocale>

#include <memory>

#include "app/model/core/currency_format.h"
#include "app/ui/editors/core/entry_editor_model.h"
#include "app/ui/editors/editor_fields.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_frame.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/themed_label.h"
#include "core/engine/base/values.h"

namespace pendrel {

SheetFrame* entryEditor(const Project& project, bool isExpense, const std::string& currency,
                        std::function<void(const EditorCommands::EntryResult&)> save, QWidget* parent) {
  auto model = std::make_shared<EntryEditorModel>();
  model->project = project;
  model->isExpense = isExpense;
  const std::string locale = QLocale().name().toStdString();
  const DateTexts texts(locale, TimeZone::current());
  auto* frame = new SheetFrame(SheetHeading{qs(project.name), ProjectColor::color(qs(project.name)), {},
                                            qs(model->subtitle(texts, double(Values::nowMillis())))},
                               qs(model->primaryTitle()), parent);

  auto* amount = new SheetTextField(isExpense ? QStringLiteral("0.00") : QStringLiteral("0"), {},
                                    {.prefix = isExpense ? std::optional(qs(currencySymbol(locale, currency)))
                                                         : std::nullopt,
                                     .numeric = true,
                                     .autofocus = !isExpense});
  QList<SheetChip*> presets;
  QList<SheetChip*> activities;
  SheetTextField* description = nullptr;
  if (isExpense) {
    description = new SheetTextField(QStringLiteral("e.g. fal asset generation"), {}, {.autofocus = true});
    auto* amountField = new SheetField(QStringLiteral("Amount"), std::nullopt, amount);
    amountField->setFixedWidth(150);
    frame->addContent(fieldRow(12, Qt::AlignTop,
                          {new SheetField(QStringLiteral("Description"), std::nullopt, description), amountField}, 0));
  } else {
    amount->setFixedWidth(96);
    auto* unit = new ThemedLabel(QStringLiteral("min"), TextStyle::body, SheetTheme::muted);
    unit->setFont(systemFont(13));
    unit->setContentsMargins(0, 0, 6, 0);
    QList<QWidget*> durationItems = {amount, unit};
    for (const auto& [label, minutes] : EntryEditorModel::presets()) {
      presets.push_back(new SheetChip(qs(label), false, true));
      durationItems.push_back(presets.back());
    }
    frame->addContent(new SheetField(QStringLiteral("Duration"), std::nullopt, fieldRow(8, Qt::AlignVCenter, durationItems)));
    QList<QWidget*> activityItems;
    for (const auto& [label, value] : EntryEditorModel::activities()) {
      activities.push_back(new SheetChip(qs(label), false, false));
      activityItems.push_back(activities.back());
    }
    frame->addContent(new SheetField(QStringLiteral("Activity"), std::nullopt, fieldRow(6, Qt::AlignVCenter, activityItems)));
  }
  auto* task = new SheetTextField(QStringLiteral("e.g. WEB-42"), {}, {});
  frame->addContent(new SheetField(QStringLiteral("Task"), QStringLiteral("optional"), task));
  if (isExpense) {
    auto* reimbursable = new SheetOption(QStringLiteral("Reimbursable"),
                                         QStringLiteral("Marked as reimbursable in CSV exports and invoices."), false);
    frame->addContent(reimbursable);
    QObject::connect(reimbursable, &SheetOption::toggled, frame, [model](bool on) { model->reimbursable = on; });
  }

  const auto refresh = [=] {
    frame->setCanSubmit(model->canSave());
    for (int i = 0; i < presets.size(); ++i) {
      presets[i]->setSelected(model->presetSelected(EntryEditorModel::presets()[std::size_t(i)].second));
    }
    for (int i = 0; i < activities.size(); ++i) {
      activities[i]->setSelected(model->activity == EntryEditorModel::activities()[std::size_t(i)].second);
    }
  };
  refresh();

  QObject::connect(amount, &SheetTextField::textChanged, frame, [model, refresh](const QString& text) {
    model->amount = text.toStdString();
    refresh();
  });
  for (int i = 0; i < presets.size(); ++i) {
    QObject::connect(presets[i], &SheetChip::clicked, frame, [amount, i] {
      amount->setText(qs(EntryEditorModel::presets()[std::size_t(i)].second));
    });
  }
  for (int i = 0; i < activities.size(); ++i) {
    QObject::connect(activities[i], &SheetChip::clicked, frame, [model, refresh, i] {
      model->activity = EntryEditorModel::activities()[std::size_t(i)].second;
      refresh();
    });
  }
  if (description) {
    QObject::connect(description, &SheetTextField::textChanged, frame, [model, refresh](const QString& text) {
      model->description = text.toStdString();
      refresh();
    });
  }
  QObject::connect(task, &SheetTextField::textChanged, frame, [model](const QString& text) {
    model->task = text.toStdString();
  });
  QObject::connect(frame, &SheetFrame::submit, frame, [model, save = std::move(save)] {
    if (!model->canSave()) return;
    if (const std::optional<EditorCommands::EntryResult> result = model->result()) save(*result);
  });
  return frame;
}

}  // namespace pendrel
