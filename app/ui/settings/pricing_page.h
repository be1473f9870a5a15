// PricingPage: what the user bills and what AI tools cost, in four sections.
#pragma once

#include <QWidget>

namespace pendrel {

class BillingRatesSection;
class ExchangeRateSection;
class LedgerModel;
class SubscriptionsSection;
class TokenPricesSection;
struct SettingsRequests;
struct SettingsViewState;

// Billing rates, the exchange rate (not for a ledger in USD), subscriptions
// and token prices, 22 apart, each following the model itself. What is
// typed into the rate and the model search stays in `state`.
class PricingPage : public QWidget {
  Q_OBJECT

 public:
  PricingPage(LedgerModel& model, const SettingsRequests& requests, SettingsViewState& state,
              QWidget* parent = nullptr);

  BillingRatesSection* billingRates() const { return billingRates_; }
  ExchangeRateSection* exchangeRate() const { return exchangeRate_; }
  SubscriptionsSection* subscriptions() const { return subscriptions_; }
  TokenPricesSection* tokenPrices() const { return tokenPrices_; }

 private:
  BillingRatesSection* billingRates_;
  ExchangeRateSection* exchangeRate_;
  SubscriptionsSection* subscriptions_;
  TokenPricesSection* tokenPrices_;
};

}  // namespace pendrel
