// EntryStore: day bounds of a request, and the entries of a range read from rows, blocks and Toggl time.
#include "core/engine/entry_store.h"
#include "core/engine/entry_bounds.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/engine/base/day.h"
#include "core/engine/base/error.h"
#include "core/engine/base/hash_slots.h"
#include "core/engine/ledger/entry_row_read.h"
#include "core/engine/ledger/entry_rows.h"
#include "core/engine/ledger/github_routes.h"
#include "core/engine/ledger/settings.h"
#include "core/engine/base/text.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/toggl_intervals.h"
#include "core/platform/large_pages.h"

namespace pendrel::EntryStore {
namespace {

// About what a report holds for each row read, its lines included (a year
// of 360,000 rows peaks near 550 MB).
constexpr std::size_t heapPerRow = 2048;

struct ProjectFacts {
  SharedText client;
  SharedText kind;
};

struct FolderMapping {
  std::string path;
  std::string prefix;
  SharedText project;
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
SharedText mappedProject(const std::vector<FolderMapping>& mappings, const std::string& folder) {
  for (const auto& mapping : mappings) {
    if (folder == mapping.path || folder.starts_with(mapping.prefix)) return mapping.project;
  }
  return std::nullopt;
}

// A recorded block or a Toggl interval, read before the ledger rows it goes
// between; only what its entry needs.
struct HumanTime {
  Entry::Source source;
  std::int64_t at;
  std::int64_t millis;
  std::string id;
  SharedText project;
  SharedText label;
  SharedText tag;
  SharedText githubRepo;
  std::optional<std::int64_t> githubPR;
};

// A block's entry id is its id after this.
constexpr std::string_view blockPrefix = "focus:";

std::string_view blockID(const HumanTime& block) { return std::string_view(block.id).substr(blockPrefix.size()); }

SharedText textOf(TextPool& texts, const SQLCursor& cursor, int column) {
  if (const auto text = cursor.text(column)) return texts(*text);
  return std::nullopt;
}

// The blocks read, by id, for the rows of a side table, each of which is
// looked up.
class BlockIndex {
 public:
  explicit BlockIndex(std::deque<HumanTime>& blocks) : blocks_(blocks) {
    slots_.reserve(blocks.size());
    for (std::uint32_t position = 0; position < blocks.size(); ++position) {
      // Ids are unique in the table; were they not, the first block would win.
      const std::string_view id = blockID(blocks[position]);
      const std::size_t hash = std::hash<std::string_view>()(id);
      if (!find(id, hash)) slots_.insert(hash, position);
    }
  }

  HumanTime* find(std::string_view id) const { return find(id, std::hash<std::string_view>()(id)); }

 private:
  HumanTime* find(std::string_view id, std::size_t hash) const {
    const auto position = slots_.find(hash, [&](std::uint32_t at) { return blockID(blocks_[at]) == id; });
    return position ? &blocks_[*position] : nullptr;
  }

  std::deque<HumanTime>& blocks_;
  HashSlots slots_;
};

// Hands each row of a side table of blocks (block id first) to `visit`
// with the block it belongs to, for the blocks read. A table much larger
// than the blocks read is asked block by block; otherwise it is read whole,
// as a scan costs a small part of a look-up per row. The index of the
// blocks by id is made for the first table read whole and kept for the
// next: a year's is megabytes, each page of which costs a fault.
void readBlockSides(Database& db, const std::string& table, const std::string& columns,
                    std::deque<HumanTime>& blocks, std::optional<BlockIndex>& byID,
                    const std::function<void(HumanTime&, const SQLCursor&)>& visit) {
  static constexpr std::size_t scanWhenRowsPerBlock = 8;
  if (blocks.empty()) return;
  const std::string select = "SELECT block_id, " + columns + " FROM " + table;
  const auto last = db.first("SELECT max(rowid) FROM " + table);
  const std::int64_t rows = last ? (*last)[0].intValue().value_or(0) : 0;
  if (rows <= 0) return;
  if (static_cast<std::uint64_t>(rows) > blocks.size() * scanWhenRowsPerBlock) {
    const std::string byBlock = select + " WHERE block_id = ?";
    for (HumanTime& block : blocks) {
      db.forEachInPlace(byBlock, {blockID(block)}, [&](const SQLCursor& cursor) { visit(block, cursor); });
    }
    return;
  }
  if (!byID) byID.emplace(blocks);
  db.forEachInPlace(select, {}, [&](const SQLCursor& cursor) {
    if (const auto id = cursor.text(0)) {
      if (HumanTime* block = byID->find(*id)) visit(*block, cursor);
    }
  });
}

// The closed, kept blocks of a project that overlap [since, until), clipped
// to it, with their rule tags and GitHub links, then the imported Toggl
// intervals (already clipped), each in the database's order, in a deque,
// which grows without copying what it holds. Only blocks that end before
// `until` plus the longest block's length can start before `until`, which
// bounds the walk over the index of ends; SQLite turns an overflowing sum
// into a real number, so the bound cannot wrap. The tags and links are read
// apart from the blocks: a join looks each block up in both tables.
std::deque<HumanTime> readHumanTime(Database& db, std::int64_t since, std::int64_t until) {
  std::deque<HumanTime> read;
  TextPool texts;
  db.forEachInPlace(
      "SELECT id, started_at, ended_at, project, app_name FROM focus_blocks WHERE project IS NOT NULL AND "
      "closed = 1 AND ignored = 0 AND ended_at > ? AND ended_at < ? + (SELECT max(ended_at - started_at) FROM "
      "focus_blocks) AND started_at < ?",
      {since, until, until}, [&](const SQLCursor& cursor) {
        const std::int64_t at = std::max(cursor.intValue(1).value_or(0), since);
        read.push_back({Entry::Source::automatic, at, std::min(cursor.intValue(2).value_or(0), until) - at,
                        std::string(blockPrefix).append(cursor.text(0).value_or("")), textOf(texts, cursor, 3),
                        textOf(texts, cursor, 4), std::nullopt, std::nullopt, std::nullopt});
      });
  std::optional<BlockIndex> byID;
  readBlockSides(db, "focus_matches", "tag", read, byID,
                 [&](HumanTime& block, const SQLCursor& cursor) { block.tag = textOf(texts, cursor, 1); });
  readBlockSides(db, "focus_github", "repo, number", read, byID, [&](HumanTime& block, const SQLCursor& cursor) {
    block.githubRepo = textOf(texts, cursor, 1);
    block.githubPR = cursor.intValue(2);
  });
  for (const Row& row : Focus::togglIntervals(db, since, until)) {
    const std::int64_t at = row["started_at"].intValue().value_or(0);
    read.push_back({Entry::Source::toggl, at, row["ended_at"].intValue().value_or(0) - at,
                    row["id"].stringValue().value_or(""), row["project"].stringValue(), "Toggl Track", std::nullopt,
                    std::nullopt, std::nullopt});
  }
  return read;
}

// The entry of a block or Toggl interval, as human time.
void place(Entry& entry, HumanTime&& time) {
  entry.source = time.source;
  entry.id = std::move(time.id);
  entry.kind = "human";
  entry.at = time.at;
  entry.millis = time.millis;
  entry.project = std::move(time.project);
  entry.label = std::move(time.label);
  entry.input = entry.cached = entry.cacheWrite = entry.output = entry.reimbursable = 0;
  if (time.source == Entry::Source::automatic) {
    entry.tag = std::move(time.tag);
    entry.hasGitHub = true;
    entry.githubRepo = std::move(time.githubRepo);
    entry.githubPR = time.githubPR;
  }
}

// Orders each run of entries of one time by id, and entries whose ids are
// equal too by source: ledger rows, blocks, then Toggl time. The sort is
// stable, so within a source the order read holds.
void orderWithinTimes(std::vector<Entry>& list) {
  for (auto run = list.begin(); run != list.end();) {
    const auto end = std::find_if(run, list.end(), [&](const Entry& entry) { return entry.at != run->at; });
    if (end - run > 1) {
      std::stable_sort(run, end, [](const Entry& a, const Entry& b) {
        if (pyLess(a.id, b.id)) return true;
        if (pyLess(b.id, a.id)) return false;
        return a.source < b.source;
      });
    }
    run = end;
  }
}

// The first of the texts that is present and not empty, or an absent text.
const SharedText& firstNonEmpty(std::initializer_list<const SharedText*> texts) {
  static const SharedText none;
  for (const auto* text : texts) {
    if (*text && !(*text)->empty()) return *text;
  }
  return none;
}

// What completion gives an entry.
struct Completed {
  SharedText project;
  SharedText client;
  SharedText projectKind;
  // Set for agent runs in a linked repository, with the three below.
  bool routed = false;
  SharedText githubRepo;
  std::optional<std::int64_t> githubPR;
  std::shared_ptr<const JSON> pullRequest;
};

// What completion decides by. Texts are told apart by identity, which the
// shared texts of one read make cheap: equal texts made apart are only
// decided twice, with the same result. Each decision holds the texts it was
// made for (see Decision), so no identity is reused while it is known.
struct Combination {
  const void* folder;
  const void* project;
  const void* branch;
  bool agent;

  bool operator==(const Combination& other) const = default;
  std::size_t hash() const {
    std::uint64_t hash = agent;
    for (const void* text : {folder, project, branch}) {
      hash = (hash ^ reinterpret_cast<std::uintptr_t>(text)) * 0x9E3779B97F4A7C15u;
    }
    // The upper bits are the well mixed ones, and the slots index by the lower.
    return static_cast<std::size_t>(hash ^ (hash >> 29));
  }
};

struct Decision {
  Combination key;
  Completed completed;
  SharedText folder;
  SharedText project;
  SharedText branch;
};

// Completes entries with the project of their folder, the repository and
// pull request of agent runs, and their project's client and kind. What it
// gives depends only on an entry's folder, project, branch and whether it
// names a provider, so each such combination is decided once (see
// Combination); each folder is mapped and looked up once.
class Completion {
 public:
  Completion(Database& db, const RepoLookup& worktreeRepos)
      : projects_(projectFacts(db)),
        mappings_(folderMappings(db)),
        routes_(GitHub::routes(db)),
        byBranch_(routes_.empty() ? GitHub::BranchMap{} : GitHub::linksByBranch(db)),
        worktreeRepos_(worktreeRepos) {}

  void complete(Entry& entry) {
    const Combination key{entry.folder.identity(), entry.project.identity(), entry.branch.identity(),
                          entry.provider && !entry.provider->empty()};
    const std::size_t hash = key.hash();
    const auto known = slots_.find(hash, [&](std::uint32_t at) { return decided_[at].key == key; });
    const std::uint32_t at = known ? *known : static_cast<std::uint32_t>(decided_.size());
    if (!known) {
      decided_.push_back({key, decide(entry), entry.folder, entry.project, entry.branch});
      slots_.insert(hash, at);
    }
    const Completed& completed = decided_[at].completed;
    entry.project = completed.project;
    entry.client = completed.client;
    entry.projectKind = completed.projectKind;
    if (completed.routed) {
      entry.hasGitHub = true;
      entry.githubRepo = completed.githubRepo;
      entry.githubPR = completed.githubPR;
      entry.pullRequest = completed.pullRequest;
    }
  }

 private:
  Completed decide(const Entry& entry) {
    Completed completed;
    const std::string* folder = entry.folder && !entry.folder->empty() ? &*entry.folder : nullptr;
    const SharedText& mapped = folder ? mappedProject(*folder) : unmapped_;
    // The entry's own project unless its pull request's route decides another.
    SharedText routed;
    if (!routes_.empty() && entry.provider && !entry.provider->empty()) {
      const auto context = GitHub::agentContext(routes_, byBranch_, folder ? repos(*folder) : noRepos_,
                                                firstNonEmpty({&entry.project, &mapped}), entry.branch);
      const auto route = std::find_if(routes_.begin(), routes_.end(),
                                      [&](const auto& pair) { return context.repo && pair.first == *context.repo; });
      if (route != routes_.end()) {
        const auto number = context.pullRequest ? (*context.pullRequest)["number"].intValue() : std::nullopt;
        const SharedText forPullRequest = route->second.projectForPullRequest(number);
        routed = firstNonEmpty({&entry.project, &forPullRequest, &mapped});
        if (!routed) routed = route->second.project;
        completed.routed = true;
        completed.githubRepo = context.repo;
        completed.githubPR = number;
        completed.pullRequest = std::make_shared<const JSON>(context.pullRequest.value_or(JSON()));
      }
    }
    const SharedText& decided = completed.routed ? routed : entry.project;
    completed.project = !decided || decided->empty() ? mapped : decided;
    if (completed.project) {
      if (const auto facts = projects_.find(*completed.project); facts != projects_.end()) {
        completed.client = facts->second.client;
        completed.projectKind = facts->second.kind;
      }
    }
    return completed;
  }
  const SharedText& mappedProject(const std::string& folder) {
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
  std::unordered_map<std::string, SharedText> folderProjects_;
  std::unordered_map<std::string, std::vector<std::string>> folderRepos_;
  // Asked once per entry, hence slots rather than a map of nodes.
  std::vector<Decision> decided_;
  HashSlots slots_;
  const SharedText unmapped_;
  const std::vector<std::string> noRepos_;
};

// At least the blocks and Toggl intervals of the range, counted on the
// indexes of their ends alone: the blocks that end where readHumanTime looks
// for them, and the Toggl intervals that end after the range starts.
std::size_t humanTimeBound(Database& db, std::int64_t since, std::int64_t until) {
  const auto counted = db.first(
      "SELECT (SELECT count(*) FROM focus_blocks WHERE ended_at > ? AND ended_at < ? + "
      "(SELECT max(ended_at - started_at) FROM focus_blocks)) + (SELECT count(*) FROM toggl_time WHERE ended_at > ?)",
      {since, until, since});
  return static_cast<std::size_t>(std::max<std::int64_t>(counted ? (*counted)[0].intValue().value_or(0) : 0, 0));
}

// Moves the human time into the list of ledger rows, from the back, so that
// each entry moves once: each goes before the rows of a later time.
void mergeHumanTime(std::vector<Entry>& list, std::deque<HumanTime>& human) {
  // Sorted by time, then position read: the order of a stable sort by time,
  // from keys that sit side by side.
  std::vector<std::pair<std::int64_t, std::uint32_t>> humanOrder(human.size());
  for (std::uint32_t i = 0; i < humanOrder.size(); ++i) humanOrder[i] = {human[i].at, i};
  std::sort(humanOrder.begin(), humanOrder.end());
  std::size_t row = list.size();
  list.resize(list.size() + human.size());
  std::size_t next = humanOrder.size();
  for (std::size_t at = list.size(); next > 0;) {
    Entry& entry = list[--at];
    if (row > 0 && list[row - 1].at > humanOrder[next - 1].first) {
      entry = std::move(list[--row]);
    } else {
      entry = Entry();
      place(entry, std::move(human[humanOrder[--next].second]));
    }
  }
}

std::vector<Entry> readEntries(Database& db, std::int64_t since, std::int64_t until,
                               const RepoLookup& worktreeRepos) {
  Completion completion(db, worktreeRepos);
  // The ledger rows are read in order of time, on side connections where
  // worthwhile, straight into the list, while blocks and Toggl time are
  // read; these then go before the first row of a later time. An entry is
  // large: a large read's list has room for all from the start.
  const std::size_t human = humanTimeBound(db, since, until);
  EntryRowRead rows(db, since, until, human);
  // What a command then holds grows with the rows: a year's report, half a
  // gigabyte of small records, fills fewer pages as huge ones. The heap is
  // set ahead before the first record is read, as every small page it takes
  // before costs a fault (a month's snapshot: two thirds of them).
  // A command that may start again on huge heaps (a year's report) does so
  // now that it knows how much it will hold, before it has read any of it.
  LargePages::restartToFill((rows.count() + human) * heapPerRow);
  LargePages::expectHeap((rows.count() + human) * heapPerRow);
  std::deque<HumanTime> times = readHumanTime(db, since, until);
  std::vector<Entry> list = rows.entries();
  mergeHumanTime(list, times);
  for (Entry& entry : list) completion.complete(entry);
  orderWithinTimes(list);
  return list;
}

}  // namespace

Entry record(const Row& row) {
  Entry entry;
  EntryRows().read(entry, row);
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

Scope bounds(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
             std::string_view period) {
  const DayRange range = dayRange(db, start, end, period);
  JSON bounds = JSON::object({{"start", range.first},
                              {"end_exclusive", range.endExclusive},
                              {"timezone", Store::timezoneName(db)},
                              {"currency", Store::currency(db)}});
  return {std::move(bounds), {}, range.since, range.until};
}

Scope scope(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
            std::string_view period, const RepoLookup& worktreeRepos) {
  Scope scope = bounds(db, start, end, period);
  scope.entries = entries(db, scope.since, scope.until, worktreeRepos);
  return scope;
}

std::vector<Entry> entries(Database& db, std::int64_t since, std::int64_t until, const RepoLookup& worktreeRepos) {
  // One read transaction: every statement sees the same ledger, and the file
  // is locked once rather than per statement.
  return db.transaction(false, [&] { return readEntries(db, since, until, worktreeRepos); });
}

RepoLookup cachedRepos() {
  auto known = std::make_shared<std::unordered_map<std::string, std::vector<std::string>>>();
  return [known](const std::string& folder) {
    auto found = known->find(folder);
    if (found == known->end()) found = known->emplace(folder, GitHub::worktreeRepos(folder)).first;
    return found->second;
  };
}

}  // namespace pendrel::EntryStore
