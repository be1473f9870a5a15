// EntryStore: day bounds of a request, and the entries of a range read from rows, blocks and Toggl time.
#include "core/engine/entry_store.h"

#include <algorithm>
#include <unordered_map>

#include "core/engine/base/day.h"
#include "core/engine/base/error.h"
#include "core/engine/ledger/github_routes.h"
#include "core/engine/base/ordered.h"
#include "core/engine/ledger/settings.h"
#include "core/engine/base/text.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/toggl_intervals.h"

namespace pendrel::EntryStore {
namespace {

struct ProjectFacts {
  std::optional<std::string> client;
  std::optional<std::string> kind;
};

struct FolderMapping {
  std::string path;
  std::string prefix;
  std::string project;
};

std::unordered_map<std::string, ProjectFacts> projectFacts(Database& db) {
  std::unordered_map<std::string, ProjectFacts> facts;
  for (const auto& row : db.query("SELECT * FROM projects")) {
    if (auto name = row["name"].stringValue()) {
      facts[std::move(*name)] = {row["client"].stringValue(), row["kind"].stringValue()};
    }
  }
  return facts;
}

// Longest path first, so that the deepest mapping of a folder wins.
std::vector<FolderMapping> folderMappings(Database& db) {
  std::vector<FolderMapping> mappings;
  for (const auto& row : db.query("SELECT * FROM folders ORDER BY length(path) DESC, path")) {
    const std::string* path = row["path"].text();
    const std::string* project = row["project"].text();
    if (!path || !project) continue;
    std::string prefix = *path;
    while (prefix.ends_with('/')) prefix.pop_back();
    mappings.push_back({*path, prefix + "/", *project});
  }
  return mappings;
}

// Folders match byte for byte: the mapped path itself, or anything below it.
std::optional<std::string> mappedProject(const std::vector<FolderMapping>& mappings, const std::string& folder) {
  for (const auto& mapping : mappings) {
    if (folder == mapping.path || folder.starts_with(mapping.prefix)) return mapping.project;
  }
  return std::nullopt;
}

// A recorded block of a project, clipped to [since, until), as human time.
Entry blockEntry(const Row& row, std::int64_t since, std::int64_t until) {
  Entry entry;
  entry.source = Entry::Source::automatic;
  entry.id = "focus:" + row["id"].stringValue().value_or("");
  entry.kind = "human";
  entry.at = std::max(row["started_at"].intValue().value_or(0), since);
  entry.project = row["project"].stringValue();
  entry.label = row["app_name"].stringValue();
  entry.millis = std::min(row["ended_at"].intValue().value_or(0), until) - entry.at;
  entry.input = entry.cached = entry.cacheWrite = entry.output = entry.reimbursable = 0;
  entry.tag = row["tag"].stringValue();
  entry.hasGitHub = true;
  entry.githubRepo = row["repo"].stringValue();
  entry.githubPR = row["number"].intValue();
  return entry;
}

// An imported Toggl interval, already clipped, as human time.
Entry togglEntry(const Row& row) {
  Entry entry;
  entry.source = Entry::Source::toggl;
  entry.id = row["id"].stringValue().value_or("");
  entry.kind = "human";
  entry.at = row["started_at"].intValue().value_or(0);
  entry.project = row["project"].stringValue();
  entry.label = "Toggl Track";
  entry.millis = row["ended_at"].intValue().value_or(0) - entry.at;
  entry.input = entry.cached = entry.cacheWrite = entry.output = entry.reimbursable = 0;
  return entry;
}

// The first of the optional texts that is present and not empty.
std::optional<std::string> firstNonEmpty(std::initializer_list<std::optional<std::string>> texts) {
  for (const auto& text : texts) {
    if (nonEmpty(text)) return text;
  }
  return std::nullopt;
}

}  // namespace

Entry record(const Row& row) {
  Entry entry;
  entry.source = Entry::Source::record;
  entry.id = row["id"].stringValue().value_or("");
  entry.kind = row["kind"].stringValue().value_or("");
  entry.at = row["at"].intValue().value_or(0);
  entry.provider = row["provider"].stringValue();
  entry.model = row["model"].stringValue();
  entry.session = row["session"].stringValue();
  entry.folder = row["folder"].stringValue();
  entry.branch = row["branch"].stringValue();
  entry.task = row["task"].stringValue();
  entry.project = row["project"].stringValue();
  entry.label = row["label"].stringValue();
  entry.millis = row["millis"].intValue();
  entry.input = row["input"].intValue();
  entry.cached = row["cached"].intValue();
  entry.cacheWrite = row["cache_write"].intValue();
  entry.output = row["output"].intValue();
  entry.cents = row["cents"].intValue();
  entry.reimbursable = row["reimbursable"].intValue();
  entry.promptTokens = row["prompt_tokens"].intValue();
  entry.cacheWrite1h = row["cache_write_1h"].intValue();
  entry.reasoning = row["reasoning"].intValue();
  entry.tier = row["tier"].stringValue();
  entry.recordedUSD = row["recorded_usd"].stringValue();
  entry.webSearches = row["web_searches"].intValue();
  entry.dedupeKey = row["dedupe_key"].stringValue();
  entry.replica = row["replica"].intValue();
  entry.row = row;
  return entry;
}

DayRange dayRange(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
                  std::string_view period) {
  const TimeZone zone = Store::timezone(db);
  Day first;
  Day last;
  if (start || end) {
    if (!nonEmpty(start) || !nonEmpty(end)) {
      throw EngineError::invalid("Provide both start and end dates (end is exclusive)");
    }
    first = Day::parse(*start);
    last = Day::parse(*end);
  } else {
    const Day today = Day::local(Values::nowMillis(), zone);
    if (period == "month") {
      first = today.firstOfMonth();
      last = today.firstOfNextMonth();
    } else if (period == "week") {
      first = today.adding(-today.weekday());
      last = first.adding(7);
    } else {
      throw EngineError::invalid("Period must be week or month");
    }
  }
  if (!(first < last)) throw EngineError::invalid("End must be later than start");
  return {first.iso(), last.iso(), first.midnight(zone), last.midnight(zone)};
}

Scope scope(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
            std::string_view period, const RepoLookup& worktreeRepos) {
  const DayRange range = dayRange(db, start, end, period);
  JSON bounds = JSON::object({{"start", range.first},
                              {"end_exclusive", range.endExclusive},
                              {"timezone", Store::timezoneName(db)},
                              {"currency", Store::currency(db)}});
  return {std::move(bounds), entries(db, range.since, range.until, worktreeRepos)};
}

std::vector<Entry> entries(Database& db, std::int64_t since, std::int64_t until, const RepoLookup& worktreeRepos) {
  const auto projects = projectFacts(db);
  const auto mappings = folderMappings(db);
  std::vector<Entry> found;
  for (const auto& row : db.query("SELECT * FROM entries WHERE at >= ? AND at < ?", {since, until})) {
    found.push_back(record(row));
  }
  for (const auto& row : db.query(
           "SELECT focus_blocks.*, focus_matches.tag, focus_github.repo, focus_github.number FROM focus_blocks "
           "LEFT JOIN focus_matches ON focus_matches.block_id = focus_blocks.id LEFT JOIN focus_github ON "
           "focus_github.block_id = focus_blocks.id WHERE project IS NOT NULL AND closed = 1 AND ignored = 0 AND "
           "ended_at > ? AND started_at < ?",
           {since, until})) {
    found.push_back(blockEntry(row, since, until));
  }
  for (const auto& row : Focus::togglIntervals(db, since, until)) found.push_back(togglEntry(row));
  auto sorted = stableSorted(found, [](const Entry& a, const Entry& b) {
    return a.at != b.at ? a.at < b.at : pyLess(a.id, b.id);
  });

  const GitHub::Routes routes = GitHub::routes(db);
  const GitHub::BranchMap byBranch = routes.empty() ? GitHub::BranchMap{} : GitHub::linksByBranch(db);
  std::unordered_map<std::string, std::optional<std::string>> folderProjects;
  std::unordered_map<std::string, std::vector<std::string>> folderRepos;
  for (Entry& entry : sorted) {
    const auto folder = nonEmpty(entry.folder);
    std::optional<std::string> mapped;
    if (folder) {
      auto known = folderProjects.find(*folder);
      if (known == folderProjects.end()) {
        known = folderProjects.emplace(*folder, mappedProject(mappings, *folder)).first;
      }
      mapped = known->second;
    }
    std::optional<std::string> decided = entry.project;
    if (!routes.empty() && nonEmpty(entry.provider)) {
      std::vector<std::string> repos;
      if (folder) {
        auto known = folderRepos.find(*folder);
        if (known == folderRepos.end()) known = folderRepos.emplace(*folder, worktreeRepos(*folder)).first;
        repos = known->second;
      }
      const auto candidate = firstNonEmpty({entry.project, mapped});
      const auto context = GitHub::agentContext(routes, byBranch, repos, candidate, entry.branch);
      const auto route = std::find_if(routes.begin(), routes.end(),
                                      [&](const auto& pair) { return context.repo && pair.first == *context.repo; });
      if (route != routes.end()) {
        const auto number = context.pullRequest ? (*context.pullRequest)["number"].intValue() : std::nullopt;
        decided = firstNonEmpty({entry.project, route->second.projectForPullRequest(number), mapped});
        if (!decided) decided = route->second.project;
        entry.hasGitHub = true;
        entry.githubRepo = context.repo;
        entry.githubPR = number;
        entry.hasPullRequest = true;
        entry.pullRequest = context.pullRequest.value_or(JSON());
      }
    }
    entry.project = nonEmpty(decided) ? decided : mapped;
    entry.client.reset();
    entry.projectKind.reset();
    if (entry.project) {
      if (const auto facts = projects.find(*entry.project); facts != projects.end()) {
        entry.client = facts->second.client;
        entry.projectKind = facts->second.kind;
      }
    }
  }
  return sorted;
}

}  // namespace pendrel::EntryStore
