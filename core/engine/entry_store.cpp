// EntryStore: day bounds of a request, and the entries of a range read from rows, blocks and Toggl time.
#include "core/engine/entry_store.h"

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>

#include "core/engine/base/day.h"
#include "core/engine/base/error.h"
#include "core/engine/ledger/github_routes.h"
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

// The positions of named columns in the rows of one result, found once
// rather than by name for every value of every row. A name the result lacks
// reads as null, as a lookup by name does.
template <std::size_t Count>
class Columns {
 public:
  explicit Columns(const std::array<std::string_view, Count>& names) : names_(names) {}

  // The value of the name at `field` in `names`.
  const SQLValue& of(const Row& row, std::size_t field) {
    const std::size_t at = position(row, field);
    return at < row.values.size() ? row.values[at] : null_;
  }
  // The same value, for moving its text out of a row that is dropped afterwards.
  SQLValue& of(Row& row, std::size_t field) {
    const std::size_t at = position(row, field);
    return at < row.values.size() ? row.values[at] : null_;
  }

 private:
  std::size_t position(const Row& row, std::size_t field) {
    if (row.columns != columns_) {
      columns_ = row.columns;
      for (std::size_t each = 0; each < Count; ++each) {
        const auto found = std::find(columns_->begin(), columns_->end(), names_[each]);
        positions_[each] = static_cast<std::size_t>(found - columns_->begin());
      }
    }
    return positions_[field];
  }

  const std::array<std::string_view, Count>& names_;
  std::shared_ptr<const std::vector<std::string>> columns_;
  std::array<std::size_t, Count> positions_{};
  SQLValue null_;
};

using RecordColumns = Columns<Entry::fields.size()>;

// The fields of a record entry from its row but the id, which the caller
// already holds as a sort key; the row itself is kept by the caller too.
void readRecord(Entry& entry, const Row& row, RecordColumns& columns) {
  const auto value = [&](std::size_t field) -> const SQLValue& { return columns.of(row, field); };
  entry.source = Entry::Source::record;
  entry.kind = value(1).stringValue().value_or("");
  entry.at = value(2).intValue().value_or(0);
  entry.provider = value(3).stringValue();
  entry.model = value(4).stringValue();
  entry.session = value(5).stringValue();
  entry.folder = value(6).stringValue();
  entry.branch = value(7).stringValue();
  entry.task = value(8).stringValue();
  entry.project = value(9).stringValue();
  entry.label = value(10).stringValue();
  entry.millis = value(11).intValue();
  entry.input = value(12).intValue();
  entry.cached = value(13).intValue();
  entry.cacheWrite = value(14).intValue();
  entry.output = value(15).intValue();
  entry.cents = value(16).intValue();
  entry.reimbursable = value(17).intValue();
  entry.promptTokens = value(18).intValue();
  entry.cacheWrite1h = value(19).intValue();
  entry.reasoning = value(20).intValue();
  entry.tier = value(21).stringValue();
  entry.recordedUSD = value(22).stringValue();
  entry.webSearches = value(23).intValue();
  entry.dedupeKey = value(24).stringValue();
  entry.replica = value(25).intValue();
}

constexpr std::array<std::string_view, 2> recordKeyNames = {"id", "at"};

constexpr std::array<std::string_view, 8> blockNames = {"id",      "started_at", "ended_at", "project",
                                                         "app_name", "tag",        "repo",     "number"};

// A recorded block of a project, clipped to [since, until), as human time;
// its texts are moved out of the row, which is dropped afterwards.
void readBlock(Entry& entry, Row& row, Columns<blockNames.size()>& columns, std::int64_t since, std::int64_t until) {
  const auto value = [&](std::size_t field) -> SQLValue& { return columns.of(row, field); };
  entry.source = Entry::Source::automatic;
  entry.kind = "human";
  entry.at = std::max(value(1).intValue().value_or(0), since);
  entry.millis = std::min(value(2).intValue().value_or(0), until) - entry.at;
  entry.project = value(3).takeText();
  entry.label = value(4).takeText();
  entry.input = entry.cached = entry.cacheWrite = entry.output = entry.reimbursable = 0;
  entry.tag = value(5).takeText();
  entry.hasGitHub = true;
  entry.githubRepo = value(6).takeText();
  entry.githubPR = value(7).intValue();
}

constexpr std::array<std::string_view, 4> togglNames = {"id", "project", "started_at", "ended_at"};

// An imported Toggl interval, already clipped, as human time.
void readToggl(Entry& entry, Row& row, Columns<togglNames.size()>& columns) {
  const auto value = [&](std::size_t field) -> SQLValue& { return columns.of(row, field); };
  entry.source = Entry::Source::toggl;
  entry.kind = "human";
  entry.at = value(2).intValue().value_or(0);
  entry.project = value(1).takeText();
  entry.label = "Toggl Track";
  entry.millis = value(3).intValue().value_or(0) - entry.at;
  entry.input = entry.cached = entry.cacheWrite = entry.output = entry.reimbursable = 0;
}

// A row read but not yet made an entry, with the two values that order it.
struct Pending {
  Entry::Source source;
  std::int64_t at;
  std::string id;
  Row row;
};

// The rows of every source in [since, until): ledger rows, then blocks, then
// Toggl time, each in the database's order.
std::vector<Pending> readRows(Database& db, std::int64_t since, std::int64_t until) {
  std::vector<Pending> pending;
  Columns<recordKeyNames.size()> recordKeys(recordKeyNames);
  db.forEach("SELECT * FROM entries WHERE at >= ? AND at < ?", {since, until}, [&](Row&& row) {
    const std::int64_t at = recordKeys.of(row, 1).intValue().value_or(0);
    std::string id = recordKeys.of(row, 0).stringValue().value_or("");
    pending.push_back({Entry::Source::record, at, std::move(id), std::move(row)});
  });
  Columns<blockNames.size()> blockKeys(blockNames);
  db.forEach(
      "SELECT focus_blocks.*, focus_matches.tag, focus_github.repo, focus_github.number FROM focus_blocks "
      "LEFT JOIN focus_matches ON focus_matches.block_id = focus_blocks.id LEFT JOIN focus_github ON "
      "focus_github.block_id = focus_blocks.id WHERE project IS NOT NULL AND closed = 1 AND ignored = 0 AND "
      "ended_at > ? AND started_at < ?",
      {since, until}, [&](Row&& row) {
        const std::int64_t at = std::max(blockKeys.of(row, 1).intValue().value_or(0), since);
        std::string id = "focus:" + blockKeys.of(row, 0).stringValue().value_or("");
        pending.push_back({Entry::Source::automatic, at, std::move(id), std::move(row)});
      });
  Columns<togglNames.size()> togglKeys(togglNames);
  for (Row& row : Focus::togglIntervals(db, since, until)) {
    const std::int64_t at = togglKeys.of(row, 2).intValue().value_or(0);
    std::string id = togglKeys.of(row, 0).stringValue().value_or("");
    pending.push_back({Entry::Source::toggl, at, std::move(id), std::move(row)});
  }
  return pending;
}

// The places of the rows by time, then id; rows equal in both keep the order
// they were read in. Only small keys move while sorting.
std::vector<std::uint32_t> sortedOrder(const std::vector<Pending>& pending) {
  std::vector<std::pair<std::int64_t, std::uint32_t>> keys;
  keys.reserve(pending.size());
  for (std::size_t i = 0; i < pending.size(); ++i) keys.emplace_back(pending[i].at, static_cast<std::uint32_t>(i));
  std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    const std::string& idA = pending[a.second].id;
    const std::string& idB = pending[b.second].id;
    if (pyLess(idA, idB)) return true;
    if (pyLess(idB, idA)) return false;
    return a.second < b.second;
  });
  std::vector<std::uint32_t> order;
  order.reserve(keys.size());
  for (const auto& key : keys) order.push_back(key.second);
  return order;
}

// The first of the texts that is present and not empty, or an absent text.
const std::optional<std::string>& firstNonEmpty(std::initializer_list<const std::optional<std::string>*> texts) {
  static const std::optional<std::string> none;
  for (const auto* text : texts) {
    if (*text && !(*text)->empty()) return *text;
  }
  return none;
}

// Completes entries with the project of their folder, the repository and
// pull request of agent runs, and their project's client and kind. Each
// folder is mapped and looked up once.
class Completion {
 public:
  Completion(Database& db, const RepoLookup& worktreeRepos)
      : projects_(projectFacts(db)),
        mappings_(folderMappings(db)),
        routes_(GitHub::routes(db)),
        byBranch_(routes_.empty() ? GitHub::BranchMap{} : GitHub::linksByBranch(db)),
        worktreeRepos_(worktreeRepos) {}

  void complete(Entry& entry) {
    const std::string* folder = entry.folder && !entry.folder->empty() ? &*entry.folder : nullptr;
    const std::optional<std::string>& mapped = folder ? mappedProject(*folder) : unmapped_;
    // The entry's own project unless its pull request's route decides another.
    std::optional<std::string> routed;
    bool isRouted = false;
    if (!routes_.empty() && entry.provider && !entry.provider->empty()) {
      const auto context = GitHub::agentContext(routes_, byBranch_, folder ? repos(*folder) : noRepos_,
                                                firstNonEmpty({&entry.project, &mapped}), entry.branch);
      const auto route = std::find_if(routes_.begin(), routes_.end(),
                                      [&](const auto& pair) { return context.repo && pair.first == *context.repo; });
      if (route != routes_.end()) {
        const auto number = context.pullRequest ? (*context.pullRequest)["number"].intValue() : std::nullopt;
        const std::optional<std::string> forPullRequest = route->second.projectForPullRequest(number);
        routed = firstNonEmpty({&entry.project, &forPullRequest, &mapped});
        if (!routed) routed = route->second.project;
        isRouted = true;
        entry.hasGitHub = true;
        entry.githubRepo = context.repo;
        entry.githubPR = number;
        entry.hasPullRequest = true;
        entry.pullRequest = context.pullRequest.value_or(JSON());
      }
    }
    const std::optional<std::string>& decided = isRouted ? routed : entry.project;
    if (!decided || decided->empty()) {
      entry.project = mapped;
    } else if (isRouted) {
      entry.project = std::move(routed);
    }
    entry.client.reset();
    entry.projectKind.reset();
    if (entry.project) {
      if (const auto facts = projects_.find(*entry.project); facts != projects_.end()) {
        entry.client = facts->second.client;
        entry.projectKind = facts->second.kind;
      }
    }
  }

 private:
  const std::optional<std::string>& mappedProject(const std::string& folder) {
    auto known = folderProjects_.find(folder);
    if (known == folderProjects_.end()) {
      known = folderProjects_.emplace(folder, EntryStore::mappedProject(mappings_, folder)).first;
    }
    return known->second;
  }
  const std::vector<std::string>& repos(const std::string& folder) {
    auto known = folderRepos_.find(folder);
    if (known == folderRepos_.end()) known = folderRepos_.emplace(folder, worktreeRepos_(folder)).first;
    return known->second;
  }

  const std::unordered_map<std::string, ProjectFacts> projects_;
  const std::vector<FolderMapping> mappings_;
  const GitHub::Routes routes_;
  const GitHub::BranchMap byBranch_;
  const RepoLookup& worktreeRepos_;
  std::unordered_map<std::string, std::optional<std::string>> folderProjects_;
  std::unordered_map<std::string, std::vector<std::string>> folderRepos_;
  const std::optional<std::string> unmapped_;
  const std::vector<std::string> noRepos_;
};

}  // namespace

Entry record(const Row& row) {
  RecordColumns columns(Entry::fields);
  Entry entry;
  readRecord(entry, row, columns);
  entry.id = columns.of(row, 0).stringValue().value_or("");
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
  Completion completion(db, worktreeRepos);
  // Rows are read first and each becomes an entry once, in its final place,
  // when the order is known: an entry is large, a row and its keys are not.
  std::vector<Pending> pending = readRows(db, since, until);
  const std::vector<std::uint32_t> order = sortedOrder(pending);
  std::vector<Entry> sorted;
  sorted.reserve(pending.size());
  RecordColumns recordColumns(Entry::fields);
  Columns<blockNames.size()> blockColumns(blockNames);
  Columns<togglNames.size()> togglColumns(togglNames);
  for (const std::uint32_t place : order) {
    Pending& read = pending[place];
    Entry& entry = sorted.emplace_back();
    switch (read.source) {
      case Entry::Source::record:
        readRecord(entry, read.row, recordColumns);
        entry.row = std::move(read.row);
        break;
      case Entry::Source::automatic:
        readBlock(entry, read.row, blockColumns, since, until);
        break;
      case Entry::Source::toggl:
        readToggl(entry, read.row, togglColumns);
        break;
    }
    entry.id = std::move(read.id);
    read.row = {};
    completion.complete(entry);
  }
  return sorted;
}

}  // namespace pendrel::EntryStore
