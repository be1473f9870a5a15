// The one command each pricing save runs, with its busy text and the notice shown after it succeeded.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/model/core/billing_records.h"

namespace pendrel {

struct PricingCommand {
  std::string busy;
  std::vector<std::string> arguments;
  std::string notice;

  friend bool operator==(const PricingCommand&, const PricingCommand&) = default;
};

namespace PricingCommands {

// The model's manual prices: uncached input, cache reads, cache writes and
// output, paired with their options by position up to the shorter list.
PricingCommand prices(const ModelPrice& price, const std::vector<std::string>& values);

// Removes the plan without a monthly fee, else sets it; "--provider=" is
// always given, "--new-only" only for a plan added anew (so an existing
// name is refused rather than overwritten).
PricingCommand plan(const std::string& name, const std::optional<std::string>& monthly, const std::string& provider,
                    bool isNew);

// The billing editor's own vector, as it is.
PricingCommand billing(std::vector<std::string> arguments);

// The USD exchange rate as entered; an empty one clears it.
PricingCommand exchangeRate(const std::string& rate);

}  // namespace PricingCommands

}  // namespace pendrel
