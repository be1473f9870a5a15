// Pricing saves as argument vectors: user and agent-log text stays out of the options' way.
#include "app/ui/settings/core/pricing_commands.h"

#include <algorithm>
#include <array>

#include "app/model/core/command_arguments.h"

namespace pendrel::PricingCommands {

PricingCommand prices(const ModelPrice& price, const std::vector<std::string>& values) {
  static constexpr std::array<const char*, 4> options = {"--input", "--cached", "--cache-write", "--output"};
  CommandArguments command({"model-rate"});
  for (std::size_t i = 0; i < std::min(options.size(), values.size()); ++i) command.option(options[i], values[i]);
  command.positional(price.provider).positional(price.model);
  return {"Saving token prices\u2026", command.vector(), "Token prices saved"};
}

PricingCommand plan(const std::string& name, const std::optional<std::string>& monthly, const std::string& provider,
                    bool isNew) {
  if (!monthly) {
    return {"Saving subscription\u2026", CommandArguments({"subscription", "remove"}).positional(name).vector(),
            "Subscription removed"};
  }
  CommandArguments command({"subscription", "set"});
  command.option("--monthly", *monthly).option("--provider", provider);
  if (isNew) command.flag("--new-only");
  return {"Saving subscription\u2026", command.positional(name).vector(), "Subscription saved"};
}

PricingCommand billing(std::vector<std::string> arguments) {
  return {"Saving billing rates\u2026", std::move(arguments), "Billing rates saved"};
}

PricingCommand exchangeRate(const std::string& rate) {
  return {"Saving exchange rate\u2026", CommandArguments({"billing", "exchange-rate"}).positional(rate).vector(),
          "Exchange rate saved"};
}

}  // namespace pendrel::PricingCommands
