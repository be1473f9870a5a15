// Snapshot: the app's picture of one period of the ledger, read from the grammar's snapshot document.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/activity_records.h"
#include "app/model/core/billing_records.h"
#include "app/model/core/decoding.h"
#include "app/model/core/integration_records.h"
#include "app/model/core/provider_usage_account.h"

namespace pendrel {

// Days are "yyyy-MM-dd"; instants and durations are milliseconds, except the
// two fetch times, which are seconds. Map keys (days, project names) are kept
// exactly as the document spells them.
struct Snapshot {
  std::string start{};
  std::string endExclusive{};
  std::string timezone{};
  std::string currency{};
  std::string database{};
  Summary totals{};
  std::map<std::string, double, std::less<>> dailyHumanMillis{};
  double unassignedFocusMillis = 0;
  // Newest first; the chat metadata completes its chats after decoding.
  std::vector<Activity> activity{};
  std::vector<std::string> clients{};
  std::optional<std::string> selfClient{};
  std::vector<Project> projects{};
  std::map<std::string, Summary, std::less<>> projectTotals{};
  std::vector<ModelPrice> models{};
  Subscriptions subscriptions{};
  std::optional<BillingSummary> billing{};
  std::optional<BillingTermsListing> billingTerms{};
  std::optional<TogglAccount> togglAccount{};
  std::optional<std::vector<Appearance>> appearance{};
  std::optional<double> apiPricesFetchedAt{};
  std::optional<OpenRouterAccount> openrouterAccount{};
  std::optional<std::vector<ProviderUsage::Account>> providerUsage{};

  // The activities without a project, in document order.
  std::vector<Activity> unassigned() const;
  // "Mar 1 – Mar 31, 2025", "Dec 29, 2024 – Jan 4, 2025"; the start text
  // itself when either day does not parse.
  std::string dateLabel() const;
  // "--start", start, "--end", endExclusive: ready to append to a command.
  std::vector<std::string> range() const;
};

// The snapshot document read strictly; any fault rejects it whole.
void read(const Decoding::Value& value, Snapshot& out);

}  // namespace pendrel
