// Terms summaries and the clients and projects the billing rates section lists.
#include "app/ui/settings/core/pricing_terms.h"

#include "app/model/core/display_format.h"

namespace pendrel::PricingTerms {

namespace {

constexpr std::string_view noRates = "No rates set";

// The agents' part for a mode; nothing for a mode outside the four.
std::optional<std::string> agentPart(const BillingTerms& terms, std::string_view currency, std::string_view locale) {
  const std::string& mode = *terms.agentMode;
  if (mode == "time") {
    std::string part = "Agents by time";
    if (terms.agentRate) part += " " + costText(*terms.agentRate, currency, locale) + "/h";
    return part;
  }
  if (mode == "usage") return "Agents by usage \u00D7" + terms.usageMarkup.value_or("1");
  if (mode == "hybrid") return "Agents by time + usage";
  if (mode == "none") return "Agents not billed";
  return std::nullopt;
}

}  // namespace

std::string summary(const std::optional<BillingTerms>& terms, std::string_view currency, std::string_view locale) {
  if (!terms) return std::string(noRates);
  std::vector<std::string> parts;
  if (terms->humanRate) parts.push_back("You " + costText(*terms->humanRate, currency, locale) + "/h");
  if (terms->agentMode) {
    if (std::optional<std::string> agents = agentPart(*terms, currency, locale)) parts.push_back(std::move(*agents));
  }
  if (terms->monthlyCap) parts.push_back("cap " + costText(*terms->monthlyCap, currency, locale) + "/month");
  if (parts.empty()) return std::string(noRates);
  std::string out = parts.front();
  for (std::size_t i = 1; i < parts.size(); ++i) out += " \u00B7 " + parts[i];
  return out;
}

std::string projectSummary(const BillingTermsListing* listing, std::string_view project, std::string_view currency,
                           std::string_view locale) {
  std::optional<BillingTerms> own = listing ? listing->project(project) : std::nullopt;
  if (!own) return "Uses the client's rates";
  return summary(own, currency, locale);
}

std::vector<std::string> rateClients(const std::vector<std::string>& clients,
                                     const std::optional<std::string>& selfClient) {
  std::vector<std::string> out;
  out.reserve(clients.size());
  for (const std::string& client : clients) {
    if (!selfClient || client != *selfClient) out.push_back(client);
  }
  return out;
}

std::vector<const Project*> clientProjects(const std::vector<Project>& projects, std::string_view client) {
  std::vector<const Project*> out;
  for (const Project& project : projects) {
    if (project.client && *project.client == client && project.kind == "billable") out.push_back(&project);
  }
  return out;
}

std::string noClientsNote(const std::optional<std::string>& selfClient) {
  return "Create a client to set rates. Your own work (" + selfClient.value_or("Me") + ") is never billed.";
}

}  // namespace pendrel::PricingTerms
