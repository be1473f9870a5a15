// The usage report: filtering the period's entries, grouping them by project, and adding bill and account summaries.
#include "core/billing/report_document.h"

#include "core/billing/provider_usage.h"
#include "core/billing/report_openrouter.h"
#include "core/billing/report_prices.h"
#include "core/billing/report_usage.h"
#include "core/billing/summary.h"
#include "core/engine/base/ordered.h"
#include "core/engine/base/text.h"
#include "core/engine/external/catalog.h"
#include "core/engine/ledger/store.h"
#include "core/platform/unicode.h"

namespace pendrel::Reports {
namespace {

std::vector<Entry> kept(std::vector<Entry> entries, const std::optional<std::string>& project,
                        const std::optional<std::string>& client, const std::optional<std::string>& task) {
  const std::optional<std::string> folded = task ? std::optional(unicode::caseFolded(*task)) : std::nullopt;
  std::erase_if(entries, [&](const Entry& entry) {
    if (project && !pyEqual(entry.project, project)) return true;
    if (client && !pyEqual(entry.client, client)) return true;
    return folded && unicode::caseFolded(entry.task.value_or("")) != *folded;
  });
  return entries;
}

}  // namespace

JSON report(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
            std::string_view period, const std::optional<std::string>& project,
            const std::optional<std::string>& client, const std::optional<std::string>& task,
            const EntryStore::RepoLookup& worktreeRepos) {
  EntryStore::Scope scope = EntryStore::scope(db, start, end, period, worktreeRepos);
  const std::vector<Entry> entries = kept(std::move(scope.entries), project, client, task);

  Ordered<std::optional<std::string>, std::vector<const Entry*>> groups;
  for (const Entry& entry : entries) groups.append(&entry, entry.project);
  const Prices table = prices(db);
  const Catalog catalog(db);
  Quotes quotes(catalog, entries);
  const auto order = stableSorted(groups.keys(), [](const auto& a, const auto& b) {
    if (a && b) return pyLess(*a, *b);
    return a.has_value() && !b.has_value();
  });
  JSON projects = JSON::array();
  for (const auto& name : order) {
    const std::vector<const Entry*>& members = *groups.find(name);
    JSON object = JSON::object({{"project", JSON::optional(name)},
                                {"client", JSON::optional(members.front()->client)},
                                {"kind", JSON::optional(members.front()->projectKind)}});
    JSON summary = timeAndUsage(members, table, quotes);
    for (auto& [key, value] : *summary.mutablePairs()) object.set(key, std::move(value));
    projects.append(std::move(object));
  }

  JSON document = std::move(scope.bounds);
  document.set("totals", timeAndUsage(entries, table, quotes));
  document.set("projects", std::move(projects));
  document.set("api_prices_fetched_at", catalog.fetchedAt());
  // Filtered entries are not all of the period: their capped months are read whole.
  const bool whole = !project && !client && !task;
  document.set("billing", Billing::summary(db, entries, catalog, worktreeRepos,
                                           whole ? std::optional(Billing::Span{scope.since, scope.until}) : std::nullopt));
  const std::string first = document["start"].stringValue().value_or("");
  const std::string last = document["end_exclusive"].stringValue().value_or("");
  if (project || client || task) {
    document.set("subscriptions", JSON());
    document.set("openrouter_account", JSON());
  } else {
    document.set("subscriptions", Store::subscriptions(db));
    document.set("openrouter_account", openRouterSummary(db, first, last));
  }
  if (!task) {
    if (auto providers = ProviderUsage::report(db, first, last, project, client)) {
      document.set("provider_usage", std::move(*providers));
    }
  }
  return document;
}

}  // namespace pendrel::Reports
