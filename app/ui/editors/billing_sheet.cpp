// The billing sheet's sections, fields and mode menu over its form.
#include "app/ui/editors/billing_sheet.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/ui/kit/project_color.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

namespace {

SheetHeading heading(BillingEditor::Scope scope, const std::string& name, const BillingTermsForm& form) {
  SheetHeading heading{"Billing"};
  if (scope == BillingEditor::Scope::project) heading.dot = ProjectColor::color(QString::fromStdString(name));
  heading.chips = {QString::fromStdString(name)};
  heading.subtitle = QString::fromStdString(form.subtitle());
  return heading;
}

// Muted help under a section's fields, wrapping as far as it needs.
QLabel* helpText(const std::string& text) {
  auto* label = new ThemedLabel(QString::fromStdString(text), TextStyle::callout, SheetTheme::muted);
  label->setWordWrap(true);
  return label;
}

// A title over a group of rows.
QWidget* section(const QString& title, const QList<QWidget*>& rows) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  auto* heading = new ThemedLabel(title, TextStyle::callout, Theme::text);
  heading->setFont(systemFont(13, QFont::DemiBold));
  column->addWidget(heading);
  auto* group = new SheetGroup;
  for (QWidget* row : rows) group->addRow(row);
  column->addWidget(group);
  return box;
}

}  // namespace

BillingSheet::BillingSheet(BillingEditor::Scope scope, const std::string& name, const EditorInputs::Billing& terms,
                           Save save, QWidget* parent)
    : SheetFrame(heading(scope, name, BillingTermsForm(scope, name, terms.client, terms.existing, terms.inherited)),
                 "Save", parent, 540),
      form_(scope, name, terms.client, terms.existing, terms.inherited),
      save_(std::move(save)) {
  const QString currency = QString::fromStdString(terms.currency);

  humanRate_ = amountField(form_.humanRatePlaceholder(), form_.humanRate, form_.humanRate);
  addContent(section("Your time", {new SheetField("Hourly rate", currency, humanRate_),
                                   helpText("Overlapping time on different projects bills each project, so an hour "
                                            "switching between two projects bills two hours.")}));

  SheetMenuGroup modes;
  for (const BillingModeOption& option : form_.modeOptions()) modes.append({QString::fromStdString(option.value), QString::fromStdString(option.label)});
  mode_ = new SheetMenu({modes}, QString::fromStdString(form_.agentMode));
  connect(mode_, &SheetMenu::selectionChanged, this, [this](const QVariant& value) {
    form_.agentMode = value.toString().toStdString();
    refresh();
  });
  agentRate_ = amountField(form_.agentRatePlaceholder(), form_.agentRate, form_.agentRate);
  agentRateRow_ = new SheetField("Agent hourly rate", currency, agentRate_);
  markup_ = amountField(form_.markupPlaceholder(), form_.markup, form_.markup);
  markupRow_ = new SheetField("Markup on API value", QString::fromUtf8("\u00D7"), markup_);
  agentHelp_ = helpText(form_.agentHelp());
  addContent(
      section("Agents", {new SheetField("Bill agents by", std::nullopt, mode_), agentRateRow_, markupRow_, agentHelp_}));

  if (form_.showsCap()) {
    cap_ = amountField("No cap", form_.cap, form_.cap);
    addContent(section("Limit", {new SheetField("Monthly cap on agents", currency, cap_),
                                 helpText("Agent lines for this client never add up to more than this in a "
                                          "calendar month.")}));
  }

  connect(this, &SheetFrame::submit, this, [this] {
    if (form_.canSave()) save_(form_.arguments());
  });
  refresh();
}

SheetTextField* BillingSheet::amountField(const std::string& placeholder, const std::string& text,
                                          std::string& value) {
  auto* field = new SheetTextField(QString::fromStdString(placeholder), QString::fromStdString(text), {.numeric = true});
  connect(field, &SheetTextField::textChanged, this, [this, &value](const QString& typed) {
    value = typed.toStdString();
    refresh();
  });
  return field;
}

bool BillingSheet::showsAgentRate() const { return !agentRateRow_->isHidden(); }

bool BillingSheet::showsMarkup() const { return !markupRow_->isHidden(); }

void BillingSheet::refresh() {
  agentRateRow_->setHidden(!form_.showsAgentRate());
  markupRow_->setHidden(!form_.showsMarkup());
  agentHelp_->setText(QString::fromStdString(form_.agentHelp()));
  setCanSubmit(form_.canSave());
}

}  // namespace pendrel
