// What the token price and monthly plan sheets hold, check and hand back.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/billing_records.h"

namespace pendrel {

// A model's four manual prices per million tokens: uncached input, cache
// reads, cache writes and output, in this order.
struct PriceForm {
  std::array<std::string, 4> values{};

  // The stored prices, hundredths of the currency unit, as "2.50" whatever
  // the locale; without stored prices the values stay as they are.
  void fill(const ModelPrice& price);
  // The four normalised amounts, once every value is one (0 is, blank is not).
  std::optional<std::vector<std::string>> accepted() const;
  bool canSave() const { return accepted().has_value(); }

  // "%.2f" of the hundredths as a unit amount, with a point in every locale.
  static std::string priceText(std::int64_t hundredths);
};

// What the plan sheet hands back: a nil fee asks for the plan's removal.
struct PlanSave {
  std::string name;
  std::optional<std::string> monthly;
  // Never nil: a blank provider is the empty text.
  std::string provider;
  friend bool operator==(const PlanSave&, const PlanSave&) = default;
};

// Adds a plan (without one) or edits the given plan, whose name stays.
struct PlanForm {
  explicit PlanForm(std::optional<Subscription> plan);

  std::optional<Subscription> plan;
  std::string name;
  std::string provider;
  std::string monthly;

  bool editing() const { return plan.has_value(); }
  std::string title() const { return editing() ? "Edit subscription" : "Add subscription"; }
  bool canSave() const { return saved().has_value(); }
  // The trimmed name, the normalised fee and the trimmed provider, once the
  // name is not blank and the fee is an amount.
  std::optional<PlanSave> saved() const;
  // The stored name and no fee, whatever the fee field holds; only while editing.
  std::optional<PlanSave> removal() const;
};

}  // namespace pendrel
