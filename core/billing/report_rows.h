// ReportRows: the report rows of a period (your time, agent threads, expenses) whose money adds up to the invoice, and their document.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/billing/hash_fields.h"
#include "core/billing/optional_view.h"
#include "core/billing/text_list.h"
#include "core/engine/base/day.h"
#include "core/engine/base/decimal.h"
#include "core/engine/base/hash_slots.h"
#include "core/engine/base/json.h"
#include "core/engine/base/json_text.h"
#include "core/engine/base/optional_int.h"
#include "core/engine/base/time_zones.h"
#include "core/engine/entry_store.h"
#include "core/engine/external/catalog.h"
#include "core/engine/ledger/billing_terms.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/entry.h"

// Every human and agent line comes with its weights, by which the invoice
// lines of the billing summary are shared out over the report lines to the
// cent; money stays in integer cents and exact decimals throughout.
namespace pendrel::ReportRows {

// A text of an entry the report holds, or absent.
using Text = std::optional<std::string_view>;

// One report row. Lines are built and then given their amounts in place by
// the sharing step, which holds them by address. Texts that come from
// entries are views into them, and money is kept in cents until written: a
// year has hundreds of thousands of lines.
struct Line {
  // "you", "agent" or "expense".
  std::string_view who;
  Day day;
  // The entry that names the line: its id is who, the date (not for
  // expenses) and this entry's id, joined by ':'. Absent, the id is null.
  OptionalView idEntry;
  std::optional<std::int64_t> startedAt;
  std::optional<std::int64_t> endedAt;
  OptionalView client;
  OptionalView project;
  OptionalView projectKind;
  OptionalView task;
  TextList tags;
  // A view of an entry's text, or of `joined`.
  std::string_view description;
  OptionalView provider;
  TextList models;
  OptionalView thread;
  std::int64_t millis = 0;
  std::int64_t billedMillis = 0;
  // Input, cached input, cache-write and output tokens.
  std::array<std::int64_t, 4> tokens{};
  // US dollars with six decimals.
  std::optional<std::string> apiUSD;
  std::int64_t tokensWithoutAPIPrice = 0;
  std::optional<std::string> agentMode;
  // Cents.
  OptionalInt rate;
  OptionalInt timeAmount;
  OptionalInt usageAmount;
  OptionalInt amount;
  bool reimbursable = false;
  // The description's own text when it joins several texts; copies share it.
  SharedText joined;

  Line() = default;
  // A line for `who` on the day, named by the entry, with its client,
  // project, kind and non-empty task, which the line views for as long as
  // the entry lives.
  Line(const Entry& entry, std::string_view who, const Day& day);

  // The texts joined by ", " as the description: a lone text is viewed,
  // several are joined into a text of the line's own.
  void describeAs(std::span<const std::string_view> texts);

  // All 25 keys, absent values as null.
  void write(JSONText& out) const;
};

// True when a's id comes before b's in code-point order.
bool idBefore(const Line& a, const Line& b);

// (item, who): how invoice items meet report lines.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 3> items{
    {{"you", "you"}, {"agent_time", "agent"}, {"agent_usage", "agent"}}};

// A line with its weights: its billed milliseconds weigh "you" and
// "agent_time", the US dollars of its usage entries "agent_usage".
struct WeightedLine {
  Line line;
  PyDecimal usageWeight;

  // The line Line's constructor makes, of no usage weight: built in place
  // in its list, as a line is large.
  WeightedLine(const Entry& entry, std::string_view who, const Day& day) : line(entry, who, day) {}
  // An empty line, for a list whose lines are then made in their places.
  WeightedLine() = default;

  // The weight of the item with this name.
  PyDecimal weight(std::string_view item) const;
};

// Lines made in slices on worker threads, the slices in order: a year's
// lines in one list would be faulted in and filled on one thread first.
using LineSlices = std::vector<std::vector<WeightedLine>>;
// The count of lines in all the slices.
inline std::size_t lineCount(const LineSlices& slices) {
  std::size_t count = 0;
  for (const auto& slice : slices) count += slice.size();
  return count;
}

// Labels that mark an activity rather than describe the work.
inline constexpr std::array<std::string_view, 3> activityCodes{"prompting", "reviewing", "other"};
// Branch names (trimmed, lower-cased) that say nothing about the work.
inline constexpr std::array<std::string_view, 6> genericBranches{"head", "main", "master", "develop", "dev", "trunk"};

// The amount split over the parts in proportion to their weights by the
// largest remainder: shares are floors of the exact quotients, and the
// leftover cents go one each to the largest remainders, equal remainders to
// the smaller id (code-point order), then to the earlier part. All weights
// zero give the whole amount to the first part. Shares come back in the
// order of the parts.
std::vector<std::pair<Line*, std::int64_t>> share(std::int64_t cents,
                                                  const std::vector<std::pair<Line*, PyDecimal>>& parts);
// share worked out in 28-digit decimals throughout: what share gives, and
// what it falls back on where its integers cannot be sure of that result.
std::vector<std::pair<Line*, std::int64_t>> decimalShare(std::int64_t cents,
                                                         const std::vector<std::pair<Line*, PyDecimal>>& parts);

// A view of the text for as long as its entry lives; absent stays absent.
inline Text textView(const SharedText& text) { return text ? Text(*text) : std::nullopt; }
// The view when it is present and not empty, else nothing.
inline Text nonEmptyView(const SharedText& text) { return text && !text->empty() ? Text(*text) : std::nullopt; }

// The effective terms of billable entries, worked out once per client and
// project: a year has hundreds of thousands of lines over a few projects.
class TermsOf {
 public:
  explicit TermsOf(const Billing::StoredTerms& stored) : stored_(stored) {}
  // The terms of a billable entry, null for any other; valid until the next call.
  const Billing::Effective* operator()(const Entry& entry);

 private:
  const Billing::StoredTerms& stored_;
  // By the identities of the client's and the project's texts: the entries
  // of one read share their texts, and a text's identity stands for its content.
  std::vector<std::pair<Billing::TextIdentities<2>, Billing::Effective>> known_;
  HashSlots slots_;
};

// The local days of instants in one zone, for instants that mostly come
// day by day: the last day met and the midnight after it are kept, and an
// instant of the same local day costs one offset look-up. Not for sharing
// between threads.
class LocalDays {
 public:
  explicit LocalDays(const TimeZone& zone) : zone_(&zone) {}

  // Day::local of the instant.
  const Day& of(std::int64_t millis);
  // The midnight that ends the day, as day.adding(1).midnight(zone) gives it.
  std::int64_t after(const Day& day);

 private:
  const TimeZone* zone_;
  // The local day's number since 1970-01-01 that day_ stands for; none at first.
  std::optional<std::int64_t> number_;
  Day day_;
  std::int64_t next_ = 0;
};

// The parts of [start, end) on each local day, cut at the zone's midnights;
// an empty span gives one empty piece on its start's day.
struct Piece {
  Day day;
  std::int64_t start = 0;
  std::int64_t end = 0;
};
// The pieces worked out one by one as they are visited: nearly every span
// is one piece, which needs no list of its own.
class Pieces {
 public:
  Pieces(std::int64_t start, std::int64_t end, LocalDays& days);

  class Iterator {
   public:
    const Piece& operator*() const { return piece_; }
    const Piece* operator->() const { return &piece_; }
    Iterator& operator++();
    bool operator==(std::default_sentinel_t) const { return done_; }

   private:
    friend class Pieces;
    Iterator(const Pieces& pieces, const Piece& first) : pieces_(&pieces), piece_(first) {}

    const Pieces* pieces_;
    Piece piece_;
    bool done_ = false;
  };

  Iterator begin() const { return {*this, first_}; }
  std::default_sentinel_t end() const { return {}; }
  const Piece& front() const { return first_; }

 private:
  // The piece of the day from `start`, up to the next midnight or the end.
  Piece from(const Day& day, std::int64_t start) const;

  std::int64_t end_;
  LocalDays* days_;
  Piece first_;
};
inline Pieces pieces(std::int64_t start, std::int64_t end, LocalDays& days) { return {start, end, days}; }
// The day's month as one number (year × 12 + month), a grouping key.
inline std::int64_t monthKey(const Day& day) { return day.year * 12 + day.month; }

// The last component of a folder path, a view into it: "/Users/me/site/"
// gives "site", "/" gives "".
std::string_view folderName(std::string_view path);
// True for a branch that, trimmed and lower-cased, is a generic one.
bool isGenericBranch(std::string_view branch);
// The task, else a telling branch, else nothing when a project names the
// work, else the folder's name; a view into one of them, or "".
std::string_view agentDescription(Text task, Text branch, Text folder, Text project);

// One line per run of close human work (gaps of at most ten minutes) on one
// project, task and day, weighted "you" by the time it is billed for: each
// project and month bills overlapping time once, to the line that starts first.
LineSlices humanRows(const std::vector<const Entry*>& entries, const TimeZone& zone,
                     const Billing::StoredTerms& stored);
// One line per project, agent thread and day, weighted "agent_time" by its
// billed run time and "agent_usage" by the US dollars of its usage entries.
LineSlices agentRows(const std::vector<const Entry*>& entries, const TimeZone& zone,
                     const Billing::StoredTerms& stored, const Catalog& catalog);
Line expenseRow(const Entry& entry, const TimeZone& zone);

// The report rows of a period before their lines are written: the document
// with "rows" null in its place, and the lines in their final order (held by
// address in the three lists, which a move of the report keeps).
struct Report {
  JSON document;
  // The period's entries, which the lines view.
  std::vector<Entry> entries;
  LineSlices human;
  LineSlices agent;
  std::vector<Line> expenses;
  std::vector<Line*> order;

  // The lines order[first, last) as a written array: a year has hundreds
  // of thousands of them.
  JSON rows(std::size_t first, std::size_t last) const;
};

// The report of the period's entries, filtered by the client and the
// projects (an empty list filters nothing), with the billing summary of the
// same entries, all read in one read transaction (joining one already open).
// Throws the range errors and the ledger's errors.
Report report(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
              std::string_view period, const std::optional<std::string>& client,
              const std::optional<std::vector<std::string>>& projects,
              const EntryStore::RepoLookup& worktreeRepos = EntryStore::cachedRepos());

// The report rows document: the report with all its lines, as one written
// value whose members other than "rows" can also be looked up.
JSON build(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
           std::string_view period, const std::optional<std::string>& client,
           const std::optional<std::vector<std::string>>& projects,
           const EntryStore::RepoLookup& worktreeRepos = EntryStore::cachedRepos());

// The same document's compact text handed to `pieces` a stretch at a time as
// it is written, each piece ending between two tokens: a year's text is
// never held whole. The whole report is read in one read transaction and its
// lines made final before the first piece, so that an error (a sum past the
// 64-bit range, a ledger another writer holds) throws before anything is
// handed on; the pieces come after the transaction ends.
void write(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
           std::string_view period, const std::optional<std::string>& client,
           const std::optional<std::vector<std::string>>& projects, const std::function<void(std::string_view)>& pieces,
           const EntryStore::RepoLookup& worktreeRepos = EntryStore::cachedRepos());

}  // namespace pendrel::ReportRows
