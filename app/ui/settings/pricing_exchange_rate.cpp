// The exchange-rate section: its field, the Save rule and the save.
#include "app/ui/settings/pricing_exchange_rate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/settings/core/pricing_commands.h"
#include "app/ui/settings/core/pricing_rate.h"
#include "app/ui/settings/pricing_save.h"
#include "app/ui/settings/pricing_texts.h"
#include "app/ui/settings/settings_heading.h"

namespace pendrel {

ExchangeRateSection::ExchangeRateSection(LedgerModel& model, std::optional<QString>& typed, QWidget* parent)
    : QWidget(parent), model_(model), typed_(typed) {
  setObjectName("exchange-rate");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(horizontalRule(Theme::separator, this));
  column->addWidget(PendrelSettingsHeading::make(QStringLiteral("Exchange rate for billing"), this));
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addWidget(new ThemedLabel(QStringLiteral("1 USD ="), TextStyle::body, Theme::text, std::nullopt, this));
  field_ = new QLineEdit(this);
  field_->setPlaceholderText(QStringLiteral("0.92"));
  field_->setFixedWidth(90);
  field_->setAccessibleName(QStringLiteral("Exchange rate"));
  if (typed_) field_->setText(*typed_);
  row->addWidget(field_);
  currency_ = new ThemedLabel(QString(), TextStyle::body, Theme::text, std::nullopt, this);
  row->addWidget(currency_);
  row->addStretch(1);
  save_ = new SheetButton(QStringLiteral("Save"), SheetButton::Kind::secondary, this);
  // A click leaves the focus in the field: a focused button that the save disables would hand the focus on, and
  // the page would scroll to wherever it went.
  save_->setFocusPolicy(Qt::TabFocus);
  row->addWidget(save_);
  column->addLayout(row);
  column->addWidget(PricingTexts::secondary(
      QStringLiteral("Usage billing charges the API-credit value of agent tokens, which OpenRouter prices in USD. "
                     "Quillfen converts it with this rate."),
      TextStyle::body, this));

  connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
    typed_ = text;
    refresh();
  });
  connect(save_, &SheetButton::clicked, this, &ExchangeRateSection::saveRate);
  connect(&model_, &LedgerModel::snapshotChanged, this, &ExchangeRateSection::showSnapshot);
  connect(&model_, &LedgerModel::busyChanged, this, &ExchangeRateSection::refresh);
  showSnapshot();
}

std::string ExchangeRateSection::stored() const {
  const auto& shown = model_.snapshot();
  return PricingRate::stored(shown && shown->billingTerms ? &*shown->billingTerms : nullptr);
}

void ExchangeRateSection::showSnapshot() {
  const auto& shown = model_.snapshot();
  setVisible(shown && PricingRate::shown(shown->currency));
  if (!shown) return;
  currency_->setText(QString::fromStdString(shown->currency));
  if (!typed_) field_->setText(QString::fromStdString(stored()));
  refresh();
}

void ExchangeRateSection::refresh() {
  save_->setEnabled(
      PricingRate::canSave(model_.busy().has_value(), PricingRate::entered(field_->text().toStdString()), stored()));
}

void ExchangeRateSection::saveRate() {
  if (!save_->isEnabled()) return;
  QPointer<ExchangeRateSection> section(this);
  PricingSave::run(model_, PricingCommands::exchangeRate(PricingRate::entered(field_->text().toStdString())),
                   [section] {
                     if (!section) return;
                     section->typed_.reset();
                     section->showSnapshot();
                   });
}

}  // namespace pendrel
