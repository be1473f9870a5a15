// The billing rates section's lists and texts: the clients that can be billed, their billable projects and the terms summaries.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/activity_records.h"
#include "app/model/core/billing_records.h"

namespace pendrel::PricingTerms {

// The terms as one line, amounts in the currency as the locale writes them:
// "You €120.00/h · Agents by time €60.00/h · cap €900.00/month". A mode
// outside the four adds nothing; no part at all (or no terms) reads "No rates
// set". The usage markup is shown as stored.
std::string summary(const std::optional<BillingTerms>& terms, std::string_view currency, std::string_view locale);

// A project's line: its own terms' summary, else "Uses the client's rates".
std::string projectSummary(const BillingTermsListing* listing, std::string_view project, std::string_view currency,
                           std::string_view locale);

// The clients in their order without the user's own one (compared exactly).
std::vector<std::string> rateClients(const std::vector<std::string>& clients,
                                     const std::optional<std::string>& selfClient);

// The client's billable projects in their order; the kind and client compare exactly.
std::vector<const Project*> clientProjects(const std::vector<Project>& projects, std::string_view client);

// Shown instead of rows when no client can be billed; "Me" stands in for a missing own client.
std::string noClientsNote(const std::optional<std::string>& selfClient);

}  // namespace pendrel::PricingTerms
