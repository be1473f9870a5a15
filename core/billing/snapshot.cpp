// Dashboard snapshot: the period's totals, activity groups, projects, billing and cached account data in one document.
#include "core/billing/snapshot.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/billing/group_assignment.h"
#include "core/billing/hash_fields.h"
#include "core/billing/provider_usage.h"
#include "core/billing/report_openrouter.h"
#include "core/billing/report_prices.h"
#include "core/billing/report_usage.h"
#include "core/billing/summary.h"
#include "core/engine/base/checked.h"
#include "core/engine/base/day.h"
#include "core/engine/base/error.h"
#include "core/engine/base/json_text.h"
#include "core/engine/base/ordered.h"
#include "core/engine/base/values.h"
#include "core/engine/entry_store.h"
#include "core/engine/external/catalog.h"
#include "core/engine/external/git.h"
#include "core/engine/ledger/billing_terms.h"
#include "core/engine/ledger/settings.h"
#include "core/engine/ledger/store.h"

namespace pendrel::Desktop {
namespace {

struct GroupKeyHash {
  std::size_t operator()(const GroupKey& key) const {
    return Billing::hashFields(key.provider, key.folder, key.branch, key.project, key.task);
  }
};

// The git answers of one snapshot: every distinct folder asks git once for
// its remotes and, when it has one, once for its HEAD.
class FolderCache {
 public:
  // Shares the cache with the entry reads of the same call.
  const EntryStore::RepoLookup repos = EntryStore::cachedRepos();

  JSON firstRepo(const std::string& folder) {
    const std::vector<std::string> list = repos(folder);
    return list.empty() ? JSON() : JSON(list.front());
  }
  // The folder's first repository and HEAD commit, both null without a repository.
  const std::pair<JSON, JSON>& source(const std::string& folder) {
    auto found = sources_.find(folder);
    if (found != sources_.end()) return found->second;
    JSON repo = firstRepo(folder);
    JSON head = repo.isNull() ? JSON() : JSON::optional(GitHub::headCommit(folder));
    return sources_.emplace(folder, std::pair{std::move(repo), std::move(head)}).first->second;
  }

 private:
  std::unordered_map<std::string, std::pair<JSON, JSON>> sources_;
};

// One activity group as compact text: a month has thousands, and each
// group's tree would be held until the document is printed, while its text
// is a small part of it. Only the summary is built as a tree, and freed once
// written, so the next group reuses its memory.
void writeActivity(JSONText& out, const GroupKey& key, const std::vector<const Entry*>& entries,
                   FolderCache& folders, const Reports::Prices& prices, Reports::Quotes& quotes) {
  const Entry& last = *entries.back();
  static const std::pair<JSON, JSON> noSource;
  const auto& source = key.folder && !key.folder->empty() ? folders.source(*key.folder) : noSource;
  std::int64_t firstAt = entries.front()->at;
  std::int64_t endedAt = entries.front()->at;
  for (const Entry* member : entries) {
    const Entry& entry = *member;
    firstAt = std::min(firstAt, entry.at);
    endedAt = std::max(endedAt, entry.kind == "runtime" ? entry.end() : entry.at);
  }
  out.open('{');
  using Text = std::pair<std::string_view, const std::optional<std::string>*>;
  for (const auto& [name, text] : {Text{"provider", &key.provider}, Text{"folder", &key.folder},
                                   Text{"branch", &key.branch}, Text{"project", &key.project},
                                   Text{"task", &key.task}}) {
    out.key(name);
    out.optionalString(*text);
  }
  out.key("client");
  out.optionalString(last.client);
  out.key("sessions");
  out.open('[');
  if (key.provider == "codex" || key.provider == "claude") {
    std::unordered_set<std::string_view> seen;
    for (auto member = entries.rbegin(); member != entries.rend(); ++member) {
      const Entry& entry = **member;
      if (!entry.session || entry.session->empty() || !seen.insert(*entry.session).second) continue;
      out.open('{');
      out.key("id");
      out.string(*entry.session);
      out.key("last_at");
      out.integer(entry.at);
      out.close('}');
    }
  }
  out.close(']');
  out.key("folder_repo");
  out.tree(source.first);
  out.key("head_commit");
  out.tree(source.second);
  using Number = std::pair<std::string_view, std::int64_t>;
  for (const auto& [name, number] : {Number{"first_at", firstAt}, Number{"last_at", last.at},
                                     Number{"ended_at", endedAt},
                                     Number{"entry_count", static_cast<std::int64_t>(entries.size())}}) {
    out.key(name);
    out.integer(number);
  }
  out.key("summary");
  out.tree(Reports::timeAndUsage(entries, prices, quotes));
  out.key("pull_request");
  out.tree(last.pullRequest ? *last.pullRequest : JSON());
  out.key("github_repo");
  if (last.hasGitHub) {
    out.optionalString(last.githubRepo);
  } else {
    out.null();
  }
  out.close('}');
}

// Project name → its stored pull requests, newest number first.
std::unordered_map<std::string, JSON> pullRequests(Database& db) {
  std::unordered_map<std::string, JSON> byProject;
  for (const Row& row : db.query("SELECT project, number, title, state, url FROM github_prs ORDER BY project, number DESC")) {
    const std::string* project = row["project"].text();
    if (!project) continue;
    byProject.try_emplace(*project, JSON::array())
        .first->second.append(JSON::object({{"number", row["number"].json()},
                                            {"title", row["title"].json()},
                                            {"state", row["state"].json()},
                                            {"url", row["url"].json()}}));
  }
  return byProject;
}

JSON projects(Database& db, FolderCache& folders) {
  const auto requests = pullRequests(db);
  JSON listed = Store::projectList(db);
  JSON out = JSON::array();
  if (!listed.arrayValue()) return out;
  for (JSON project : *listed.arrayValue()) {
    JSON sources = JSON::array();
    if (const auto* list = project["folders"].arrayValue()) {
      for (const JSON& folder : *list) {
        if (const std::string* path = folder.string()) {
          sources.append(JSON::object({{"path", *path}, {"repo", folders.firstRepo(*path)}}));
        }
      }
    }
    project.set("folder_sources", std::move(sources));
    const std::string* repo = project["github_repo"].string();
    if (repo && !repo->empty()) {
      const auto found = requests.find(project["name"].stringValue().value_or(""));
      project.set("github_pull_requests", found == requests.end() ? JSON::array() : found->second);
    }
    out.append(std::move(project));
  }
  return out;
}

// The distinct (provider, model) pairs of the usage entries, in the order
// ORDER BY provider, model gives (absent provider first). Each pair is one
// seek in the usage-model index, so the cost follows the number of models,
// not of entries. Steps stay within one provider, then move to the next:
// a seek past a (provider, model) row value would scan the provider's rows.
std::vector<std::pair<SQLValue, SQLValue>> usageModels(Database& db) {
  const std::string pair = "SELECT provider, model FROM entries WHERE kind = 'usage' AND model IS NOT NULL AND ";
  const std::string firstNamed = pair + "provider IS NOT NULL ORDER BY provider, model LIMIT 1";
  std::vector<std::pair<SQLValue, SQLValue>> pairs;
  std::optional<Row> next = db.first(pair + "provider IS NULL ORDER BY model LIMIT 1");
  if (!next) next = db.first(firstNamed);
  while (next) {
    pairs.emplace_back((*next)[0], (*next)[1]);
    const auto& [provider, model] = pairs.back();
    next = db.first(pair + "provider IS ? AND model > ? ORDER BY model LIMIT 1", {provider, model});
    if (next) continue;
    next = provider.isNull() ? db.first(firstNamed)
                             : db.first(pair + "provider > ? ORDER BY provider, model LIMIT 1", {provider});
  }
  return pairs;
}

JSON models(Database& db, const Reports::Prices& prices, const Catalog& catalog) {
  JSON out = JSON::array();
  for (const auto& [providerValue, modelValue] : usageModels(db)) {
    const std::optional<std::string> provider = providerValue.stringValue();
    const std::optional<std::string> model = modelValue.stringValue();
    const auto price = prices.find(Reports::priceKey(provider, model));
    out.append(JSON::object({{"provider", providerValue.json()},
                             {"model", modelValue.json()},
                             {"prices", price == prices.end() ? JSON() : price->second.row.object()},
                             {"openrouter_model", JSON::optional(catalog.model(provider, model))}}));
  }
  return out;
}

// Closed, kept recorded blocks without a project, clipped to [start, end).
// A block that starts before `end` ends at most the longest block's length
// (plus one, for a fractional stamp) after it: that bound, found through the
// index of lengths, keeps the walk over the index of ends near the period.
std::int64_t unassignedFocus(Database& db, std::int64_t start, std::int64_t end) {
  const auto rows = db.query(
      "SELECT COALESCE(SUM(min(ended_at, ?) - max(started_at, ?)), 0) AS millis FROM focus_blocks "
      "WHERE project IS NULL AND closed = 1 AND ignored = 0 AND ended_at > ? "
      "AND ended_at <= ? + (SELECT max(ended_at - started_at) FROM focus_blocks) + 1 AND started_at < ?",
      {end, start, start, end, end});
  return rows.empty() ? 0 : rows.front()["millis"].json().intValue().value_or(0);
}

}  // namespace

std::map<std::string, std::int64_t> humanTimeByDay(const std::vector<Entry>& entries, const TimeZone& zone) {
  // Days by ordinal, which orders them as the calendar does without
  // working out each day's ordinal again at every comparison.
  std::map<std::int64_t, std::int64_t> byDay;
  std::unordered_map<std::int64_t, std::int64_t> midnights;
  const auto nextMidnight = [&](std::int64_t day) {
    auto found = midnights.find(day);
    if (found == midnights.end()) found = midnights.emplace(day, Day::fromOrdinal(day + 1).midnight(zone)).first;
    return found->second;
  };
  for (const Entry& entry : entries) {
    if (entry.kind != "human" || entry.millis.value_or(0) <= 0) continue;
    std::int64_t day = Day::local(entry.at, zone).ordinal();
    if (entry.source == Entry::Source::record) {
      byDay[day] = Checked::add(byDay[day], *entry.millis);
      continue;
    }
    std::int64_t at = entry.at;
    const std::int64_t end = entry.end();
    while (at < end) {
      const std::int64_t cut = std::min(end, nextMidnight(day));
      if (at < cut) {
        byDay[day] = Checked::add(byDay[day], cut - at);
        at = cut;
      }
      ++day;
    }
  }
  std::map<std::string, std::int64_t> out;
  for (const auto& [day, millis] : byDay) out.emplace(Day::fromOrdinal(day).iso(), millis);
  return out;
}

JSON togglAccount(Database& db) {
  const auto text = Store::setting(db, "toggl_account");
  if (!text || text->empty()) return JSON();
  try {
    return JSON::parse(*text);
  } catch (const EngineError&) {
    return JSON();
  }
}

JSON snapshot(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
              const std::string& period, bool includeHumanTime) {
  FolderCache folders;
  EntryStore::Scope scope = EntryStore::scope(db, start, end, period, folders.repos);
  const std::string from = scope.bounds["start"].stringValue().value_or("");
  const std::string until = scope.bounds["end_exclusive"].stringValue().value_or("");
  // Before the groups and totals: decoding a provider's cache builds and
  // frees a tree of its whole text, whose memory they then reuse.
  std::optional<JSON> usage = ProviderUsage::report(db, from, until, std::nullopt, std::nullopt);

  // Groups point into the period's list, which outlives them; each
  // combination of shared texts finds its group by content once.
  Ordered<GroupKey, std::vector<const Entry*>, GroupKeyHash> groups;
  Ordered<std::string, std::vector<const Entry*>> byProject;
  std::unordered_map<Billing::TextIdentities<5>, std::vector<const Entry*>*, Billing::TextIdentitiesHash> groupOfTexts;
  std::unordered_map<Billing::TextIdentities<1>, std::vector<const Entry*>*, Billing::TextIdentitiesHash> projectOfText;
  for (const Entry& entry : scope.entries) {
    if (entry.provider && !entry.provider->empty()) {
      auto& group = groupOfTexts[{entry.provider.identity(), entry.folder.identity(), entry.branch.identity(),
                                  entry.project.identity(), entry.task.identity()}];
      if (!group) group = &groups[GroupKey::of(entry)];
      group->push_back(&entry);
    }
    if (entry.project && !entry.project->empty()) {
      auto& project = projectOfText[{entry.project.identity()}];
      if (!project) project = &byProject[*entry.project];
      project->push_back(&entry);
    }
  }
  const Reports::Prices prices = Reports::prices(db);
  const Catalog catalog(db);
  Reports::Quotes quotes(catalog, scope.entries);

  // Latest first, stably: the groups are ordered by their last entries' instants and built in that order.
  std::vector<std::pair<const GroupKey*, const std::vector<const Entry*>*>> latestFirst;
  latestFirst.reserve(groups.count());
  for (const GroupKey& key : groups.keys()) latestFirst.emplace_back(&key, groups.find(key));
  std::stable_sort(latestFirst.begin(), latestFirst.end(),
                   [](const auto& a, const auto& b) { return a.second->back()->at > b.second->back()->at; });
  JSONText activityText;
  activityText.open('[');
  for (const auto& [key, members] : latestFirst) writeActivity(activityText, *key, *members, folders, prices, quotes);
  activityText.close(']');
  JSON activityList = JSON::written(activityText.take());
  JSON modelList = models(db, prices, catalog);
  JSON projectList = projects(db, folders);

  JSON document = scope.bounds;
  document.set("totals", Reports::timeAndUsage(scope.entries, prices, quotes));
  if (includeHumanTime) {
    const TimeZone zone = Values::zone(document["timezone"].stringValue().value_or("UTC"));
    const std::int64_t startMillis = Day::parse(from).midnight(zone);
    const std::int64_t endMillis = Day::parse(until).midnight(zone);
    JSON daily = JSON::object();
    for (const auto& [day, millis] : humanTimeByDay(scope.entries, zone)) daily.set(day, millis);
    document.set("daily_human_millis", std::move(daily));
    document.set("unassigned_focus_millis", unassignedFocus(db, startMillis, endMillis));
  }
  document.set("activity", std::move(activityList));
  document.set("clients", JSON::strings(Store::clientList(db)));
  document.set("self_client", Store::selfClient(db));
  document.set("projects", std::move(projectList));
  JSON projectTotals = JSON::object();
  for (const auto& name : byProject.keys()) {
    projectTotals.set(name, Reports::timeAndUsage(*byProject.find(name), prices, quotes));
  }
  document.set("project_totals", std::move(projectTotals));
  document.set("ever_imported",
               !db.query("SELECT 1 FROM sources UNION ALL SELECT 1 FROM entries WHERE kind = 'usage' LIMIT 1").empty());
  document.set("subscriptions", Store::subscriptions(db));
  document.set("billing", Billing::summary(db, scope.entries, catalog, folders.repos,
                                           Billing::Span{scope.since, scope.until}, &quotes));
  document.set("billing_terms", Billing::termsListing(db));
  document.set("toggl_account", togglAccount(db));
  document.set("appearance", Store::appearanceList(db));
  document.set("openrouter_account", Reports::openRouterSummary(db, from, until));
  if (usage) document.set("provider_usage", std::move(*usage));
  document.set("api_prices_fetched_at", catalog.fetchedAt());
  document.set("models", std::move(modelList));
  return document;
}

}  // namespace pendrel::Desktop
