// The price and plan sheets' filling, checks and hand-backs.
#include "app/ui/editors/core/plan_forms.h"

#include <charconv>

#include "app/ui/kit/core/typed_values.h"

namespace pendrel {

std::string PriceForm::priceText(std::int64_t hundredths) {
  // to_chars never consults the locale, unlike printf once the app has set LC_ALL.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, double(hundredths) / 100.0, std::chars_format::fixed, 2);
  return std::string(buffer, result.ptr);
}

void PriceForm::fill(const ModelPrice& price) {
  if (!price.prices) return;
  const Tokens& prices = *price.prices;
  values = {priceText(prices.input), priceText(prices.cached), priceText(prices.cacheWrite), priceText(prices.output)};
}

std::optional<std::vector<std::string>> PriceForm::accepted() const {
  std::vector<std::string> amounts;
  for (const std::string& value : values) {
    std::optional<std::string> amount = normalizedAmount(value);
    if (!amount) return std::nullopt;
    amounts.push_back(std::move(*amount));
  }
  return amounts;
}

PlanForm::PlanForm(std::optional<Subscription> stored)
    : plan(std::move(stored)),
      name(plan ? plan->name : ""),
      provider(plan ? plan->provider.value_or("") : ""),
      monthly(plan ? plan->monthly : "") {}

std::optional<PlanSave> PlanForm::saved() const {
  std::string planName = trimmed(name);
  std::optional<std::string> fee = normalizedAmount(monthly);
  if (planName.empty() || !fee) return std::nullopt;
  return PlanSave{std::move(planName), std::move(fee), trimmed(provider)};
}

std::optional<PlanSave> PlanForm::removal() const {
  if (!plan) return std::nullopt;
  return PlanSave{plan->name, std::nullopt, trimmed(provider)};
}

}  // namespace pendrel
