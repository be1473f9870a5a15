// The project step's derived values and the command it runs.
#include "app/ui/settings/core/welcome_form.h"

#include "app/model/core/command_arguments.h"
#include "app/ui/kit/core/typed_values.h"

namespace pendrel::WelcomeForms {

namespace {

constexpr int stepTotal = 3;

std::string number(WelcomeStep step) { return std::to_string(static_cast<int>(step) + 1); }

}  // namespace

std::optional<WelcomeStep> step(int raw) {
  if (raw < 0 || raw >= stepTotal) return std::nullopt;
  return static_cast<WelcomeStep>(raw);
}

std::string stepCount(WelcomeStep step) { return number(step) + " of " + std::to_string(stepTotal); }

std::string stepCountAccessible(WelcomeStep step) { return "Step " + stepCount(step); }

std::string selfClient(const WelcomeForm& form) {
  if (form.hasSnapshot && form.snapshotSelfClient) return *form.snapshotSelfClient;
  return "Me";
}

std::string chosenClient(const WelcomeForm& form) {
  std::string client = trimmed(form.client);
  return client.empty() ? selfClient(form) : client;
}

bool billable(const WelcomeForm& form) { return chosenClient(form) != selfClient(form); }

bool invalidRate(const WelcomeForm& form) {
  if (!billable(form) || trimmed(form.rate).empty()) return false;
  return !normalizedAmount(form.rate);
}

bool canStart(const WelcomeForm& form) {
  if (invalidRate(form)) return false;
  return trimmed(form.name).empty() || form.hasSnapshot;
}

bool showsRate(const WelcomeForm& form) { return billable(form); }

std::string ratePlaceholder(const WelcomeForm& form) {
  const std::string currency = form.hasSnapshot && form.snapshotCurrency ? *form.snapshotCurrency : "EUR";
  return currency + " per hour";
}

std::optional<std::string> rateHint(const WelcomeForm& form) {
  if (!invalidRate(form)) return std::nullopt;
  return "Enter a rate with up to two decimal places, or leave it blank.";
}

std::optional<std::vector<std::string>> arguments(const WelcomeForm& form) {
  std::string name = trimmed(form.name);
  if (name.empty() || invalidRate(form)) return std::nullopt;
  const bool isBillable = billable(form);
  CommandArguments command({"project", "add"});
  command.flag("--new-only").option("--kind", isBillable ? "billable" : "internal").option("--client", chosenClient(form));
  if (isBillable) {
    if (const auto rate = normalizedAmount(form.rate)) command.option("--human-rate", *rate);
  }
  return command.positional(std::move(name)).vector();
}

}  // namespace pendrel::WelcomeForms
