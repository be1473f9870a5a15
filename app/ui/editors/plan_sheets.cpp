// The price and plan sheets: compact columns over their forms.
#include "app/ui/editors/plan_sheets.h"

#include <QFormLayout>
#include <QLineEdit>

#include <memory>

#include "app/ui/editors/busy_hold.h"
#include "app/ui/editors/core/plan_forms.h"
#include "app/ui/kit/compact_sheet.h"
#include "app/ui/kit/sheet_button.h"

namespace pendrel {

namespace {

// A form row bound to a working value; each keystroke updates the value and then runs `changed`.
QLineEdit* boundField(CompactSheet* sheet, QFormLayout* form, const QString& label, std::string& value,
                      const QString& prompt, std::function<void()> changed) {
  auto* field = new QLineEdit(QString::fromStdString(value), sheet);
  field->setPlaceholderText(prompt);
  field->setAccessibleName(label);
  form->addRow(label, field);
  QObject::connect(field, &QLineEdit::textEdited, sheet, [&value, changed](const QString& text) {
    value = text.toStdString();
    changed();
  });
  return field;
}

}  // namespace

CompactSheet* priceEditor(LedgerModel& model, const ModelPrice& price, const std::string& currency, PricesSave save,
                          QWidget* parent) {
  auto* sheet = new CompactSheet(QString::fromStdString(price.model), "Save prices", 420, parent);
  sheet->setObjectName("price-editor");
  sheet->addText(QString::fromStdString("Manual price per million tokens (" + currency + ")"));
  auto form = std::make_shared<PriceForm>();
  form->fill(price);
  QFormLayout* rows = sheet->addForm();
  const auto changed = [sheet, form] { sheet->setCanSubmit(form->canSave()); };
  const char* labels[] = {"Uncached input", "Cache reads", "Cache writes", "Output"};
  for (std::size_t i = 0; i < form->values.size(); ++i) boundField(sheet, rows, labels[i], form->values[i], {}, changed);
  changed();
  QObject::connect(sheet, &CompactSheet::submit, sheet, [form, save] {
    if (std::optional<std::vector<std::string>> prices = form->accepted()) save(std::move(*prices));
  });
  holdSaveWhileBusy(*sheet, model);
  return sheet;
}

CompactSheet* subscriptionEditor(LedgerModel& model, const std::optional<Subscription>& plan,
                                 const std::string& currency, PlanHandBack save, QWidget* parent) {
  auto form = std::make_shared<PlanForm>(plan);
  auto* sheet = new CompactSheet(QString::fromStdString(form->title()), "Save subscription", 420, parent);
  sheet->setObjectName("subscription-editor");
  sheet->addText("Enter what you pay each month. For an annual plan, enter its monthly equivalent.");
  QFormLayout* rows = sheet->addForm();
  const auto changed = [sheet, form] { sheet->setCanSubmit(form->canSave()); };
  boundField(sheet, rows, "Provider", form->provider, "OpenAI, Anthropic, or another provider", changed);
  // A plan's name cannot change here.
  boundField(sheet, rows, "Plan name", form->name, "ChatGPT Pro or Claude Pro", changed)->setEnabled(!form->editing());
  boundField(sheet, rows, QString::fromStdString("Monthly fee (" + currency + ")"), form->monthly, {}, changed);
  changed();
  const auto handBack = [save](const std::optional<PlanSave>& values) {
    if (values) save(values->name, values->monthly, values->provider);
  };
  QObject::connect(sheet, &CompactSheet::submit, sheet, [form, handBack] { handBack(form->saved()); });
  if (form->editing()) {
    // Removal asks for no confirmation: a plan is quickly added again.
    SheetButton* remove = sheet->addDestructive("Remove");
    QObject::connect(remove, &SheetButton::clicked, sheet, [form, handBack] { handBack(form->removal()); });
    holdWhileBusy(*remove, model);
  }
  holdSaveWhileBusy(*sheet, model);
  return sheet;
}

}  // namespace pendrel
