// The Pricing page's sections in order.
#include "app/ui/settings/pricing_page.h"

#include <QVBoxLayout>

#include "app/ui/settings/pendrel_settings.h"
#include "app/ui/settings/pricing_billing_rates.h"
#include "app/ui/settings/pricing_exchange_rate.h"
#include "app/ui/settings/pricing_subscriptions.h"
#include "app/ui/settings/pricing_token_prices.h"
#include "app/ui/settings/settings_view_state.h"

namespace pendrel {

PricingPage::PricingPage(LedgerModel& model, const SettingsRequests& requests, SettingsViewState& state,
                         QWidget* parent)
    : QWidget(parent) {
  setObjectName("pricing");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(22);
  billingRates_ = new BillingRatesSection(model, requests.editBilling, this);
  exchangeRate_ = new ExchangeRateSection(model, state.usdRate, this);
  subscriptions_ = new SubscriptionsSection(model, requests.editPlan, this);
  tokenPrices_ = new TokenPricesSection(model, requests.editPrice, state.modelFilter, this);
  for (QWidget* section : {static_cast<QWidget*>(billingRates_), static_cast<QWidget*>(exchangeRate_),
                           static_cast<QWidget*>(subscriptions_), static_cast<QWidget*>(tokenPrices_)}) {
    column->addWidget(section);
  }
}

}  // namespace pendrel
