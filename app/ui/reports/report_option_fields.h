// The option panels' building blocks: controls bound to one field of the report's options, each following the model while it lives.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/reports/core/report_choices.h"
#include "app/ui/reports/core/report_option_rules.h"
#include "app/ui/reports/report_model.h"

namespace pendrel {

class ReportSwitch;
class ReportTextArea;
class SheetTextField;

// A two-way binding: what a control shows and what its change does.
template <typename Value>
struct ReportBinding {
  std::function<Value()> get;
  std::function<void(const Value&)> set;
};

namespace ReportOptionFields {

inline QString qstring(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// One field of the options: read from the model, written by assigning the
// field on a copy of the options, so every rule of the model's applies.
template <typename Value>
ReportBinding<Value> option(ReportModel& report, Value ReportOptions::*field) {
  return {[&report, field] { return report.options().*field; },
          [&report, field](const Value& value) {
            ReportOptions options = report.options();
            options.*field = value;
            report.setOptions(std::move(options));
          }};
}

// Calls `follow` now and after every change of the model's options, for as long as `control` lives.
void followOptions(ReportModel& report, QWidget* control, const std::function<void()>& follow);

// Enabled state, opacity and hover help of a control.
void applyState(QWidget* control, const ReportControlState& state);

template <typename Value>
QList<SheetChoice> choices(const ReportChoices::Entries<Value>& entries) {
  QList<SheetChoice> made;
  for (const auto& [value, title] : entries) made.append({int(value), qstring(title)});
  return made;
}

template <typename Value>
QList<SheetMenuGroup> menuGroups(const std::vector<ReportChoices::Entries<Value>>& groups) {
  QList<SheetMenuGroup> made;
  for (const auto& group : groups) {
    SheetMenuGroup items;
    for (const auto& [value, title] : group) items.append({int(value), qstring(title)});
    made.append(items);
  }
  return made;
}

// Segments over the entries, showing and writing one option field; the whole is one accessible container.
template <typename Value>
SheetSegments* segments(ReportModel& report, Value ReportOptions::*field,
                        const ReportChoices::Entries<Value>& entries, const QString& label) {
  const ReportBinding<Value> binding = option(report, field);
  auto* control = new SheetSegments(choices(entries), int(binding.get()));
  control->setAccessibleName(label);
  QObject::connect(control, &SheetChoiceRow::selectionChanged, control,
                   [binding](const QVariant& value) { binding.set(Value(value.toInt())); });
  followOptions(report, control, [control, binding] { control->setSelection(int(binding.get())); });
  return control;
}

// A menu over grouped entries, showing and writing one option field.
template <typename Value>
SheetMenu* menu(ReportModel& report, Value ReportOptions::*field,
                const std::vector<ReportChoices::Entries<Value>>& groups, const QString& label) {
  const ReportBinding<Value> binding = option(report, field);
  auto* control = new SheetMenu(menuGroups(groups), int(binding.get()));
  control->setAccessibleName(label);
  QObject::connect(control, &SheetMenu::selectionChanged, control,
                   [binding](const QVariant& value) { binding.set(Value(value.toInt())); });
  followOptions(report, control, [control, binding] { control->setSelection(int(binding.get())); });
  return control;
}

ReportSwitch* optionSwitch(ReportModel& report, bool ReportOptions::*field, const QString& title,
                           const std::optional<QString>& detail);

// A one-line text field writing the field on every keystroke; the placeholder is asked for on every change.
SheetTextField* textField(ReportModel& report, std::string ReportOptions::*field, const QString& label,
                          const std::function<QString()>& placeholder);

// A text area writing the field on every keystroke.
ReportTextArea* textArea(ReportModel& report, std::string ReportOptions::*field, const QString& label,
                         const QString& placeholder);

// The panels' column of rows.
QWidget* rows(const QList<QWidget*>& fields);

}  // namespace ReportOptionFields

}  // namespace pendrel
