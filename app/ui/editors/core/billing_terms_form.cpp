// The billing sheet's derived texts, menu, checks and command words.
#include "app/ui/editors/core/billing_terms_form.h"

#include <algorithm>
#include <charconv>

#include "app/ui/kit/core/typed_values.h"

namespace pendrel {

namespace {

// The agent billing modes and their labels, in menu order.
const std::vector<BillingModeOption>& modes() {
  static const std::vector<BillingModeOption> list{
      {"none", "Not billed"}, {"time", "Time"}, {"usage", "Usage"}, {"hybrid", "Time + usage"}};
  return list;
}

std::string modeLabel(const std::optional<std::string>& mode) {
  if (mode) {
    for (const BillingModeOption& option : modes()) {
      if (option.value == *mode) return option.label;
    }
  }
  return "Not billed";
}

std::string amountOrBlank(std::string_view text) { return normalizedAmount(text).value_or(""); }

}  // namespace

BillingTermsForm::BillingTermsForm(BillingEditor::Scope scope, std::string name, std::optional<std::string> client,
                                   const BillingTerms& existing, BillingTerms inherited)
    : humanRate(existing.humanRate.value_or("")),
      agentMode(existing.agentMode.value_or("")),
      agentRate(existing.agentRate.value_or("")),
      markup(existing.usageMarkup.value_or("")),
      cap(existing.monthlyCap.value_or("")),
      scope_(scope),
      name_(std::move(name)),
      client_(std::move(client)),
      inherited_(std::move(inherited)) {}

std::string BillingTermsForm::effectiveMode() const {
  if (!agentMode.empty()) return agentMode;
  if (scope_ == BillingEditor::Scope::project && inherited_.agentMode) return *inherited_.agentMode;
  return "none";
}

bool BillingTermsForm::showsAgentRate() const {
  const std::string mode = effectiveMode();
  return mode == "time" || mode == "hybrid";
}

bool BillingTermsForm::showsMarkup() const {
  const std::string mode = effectiveMode();
  return mode == "usage" || mode == "hybrid";
}

std::string BillingTermsForm::agentHelp() const {
  const std::string mode = effectiveMode();
  if (mode == "time") return "Agent hours \u00D7 the agent rate. Each thread bills its running time, so parallel threads add up.";
  if (mode == "usage") {
    return "The API-credit value of the tokens (OpenRouter rates, in USD) \u00D7 the markup, converted with the "
           "exchange rate in Settings \u2192 AI costs.";
  }
  if (mode == "hybrid") return "Two invoice lines: agent hours \u00D7 the agent rate, plus the API-credit value \u00D7 the markup.";
  return "Agents stay off the invoice. Their time and tokens are still tracked.";
}

std::string BillingTermsForm::subtitle() const {
  if (scope_ == BillingEditor::Scope::client) return "Applies to every project of this client unless a project overrides it.";
  return "Leave a field blank to use " + client_.value_or("the client") + "\u2019s terms.";
}

std::vector<BillingModeOption> BillingTermsForm::modeOptions() const {
  if (scope_ == BillingEditor::Scope::client) {
    // A client's blank mode stands for not billed, so "none" has no entry of its own.
    std::vector<BillingModeOption> options{{"", "Not billed"}};
    std::copy(modes().begin() + 1, modes().end(), std::back_inserter(options));
    return options;
  }
  std::vector<BillingModeOption> options{{"", "Same as client (" + modeLabel(inherited_.agentMode) + ")"}};
  std::copy(modes().begin(), modes().end(), std::back_inserter(options));
  return options;
}

std::string BillingTermsForm::placeholder(const std::optional<std::string>& value, std::string_view unit) const {
  if (scope_ == BillingEditor::Scope::client) return "Not set";
  if (value) return client_.value_or("Client") + ": " + *value + std::string(unit);
  return "Not set on " + client_.value_or("the client");
}

std::string BillingTermsForm::humanRatePlaceholder() const { return placeholder(inherited_.humanRate, ""); }

std::string BillingTermsForm::agentRatePlaceholder() const { return placeholder(inherited_.agentRate, ""); }

std::string BillingTermsForm::markupPlaceholder() const {
  if (scope_ == BillingEditor::Scope::project && inherited_.usageMarkup) {
    return placeholder(inherited_.usageMarkup, "\u00D7");
  }
  return "1 (at cost)";
}

bool BillingTermsForm::valid(std::string_view text) { return trimmed(text).empty() || normalizedAmount(text); }

std::string BillingTermsForm::markupText(std::string_view text) {
  std::string markup = trimmed(text);
  std::replace(markup.begin(), markup.end(), ',', '.');
  return markup;
}

bool BillingTermsForm::validMarkup(std::string_view text) {
  const std::string markup = markupText(text);
  if (markup.empty()) return true;
  double value = 0;
  const char* end = markup.data() + markup.size();
  const auto [stop, error] = std::from_chars(markup.data(), end, value);
  // The whole text must be the number; NaN fails both comparisons.
  return error == std::errc() && stop == end && value > 0 && value <= 100;
}

bool BillingTermsForm::canSave() const {
  return valid(humanRate) && valid(agentRate) && valid(cap) && validMarkup(markup);
}

std::vector<std::string> BillingTermsForm::arguments() const {
  std::vector<std::string> words{"billing", "set"};
  words.push_back((scope_ == BillingEditor::Scope::project ? "--project=" : "--client=") + name_);
  words.push_back("--human-rate=" + amountOrBlank(humanRate));
  words.push_back("--agent-mode=" + agentMode);
  words.push_back("--agent-rate=" + amountOrBlank(agentRate));
  words.push_back("--markup=" + markupText(markup));
  if (scope_ == BillingEditor::Scope::client) words.push_back("--cap=" + amountOrBlank(cap));
  return words;
}

}  // namespace pendrel
