// ReportRows::report and build: the period's lines, the invoice amounts shared out over them, expenses, cap adjustments and the summary.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <unordered_map>

#include "core/billing/hash_fields.h"
#include "core/billing/report_rows.h"
#include "core/billing/sorted_in_pieces.h"
#include "core/billing/summary.h"
#include "core/engine/base/checked.h"
#include "core/engine/entry_bounds.h"
#include "core/engine/base/hash_slots.h"
#include "core/engine/base/text.h"
#include "core/engine/base/values.h"
#include "core/platform/cores.h"
#include "core/platform/large_pages.h"
#include "core/platform/ordered_pool.h"

namespace pendrel::ReportRows {
namespace {

// One invoice line of the summary: client, project, item, as views into the
// lines' entries or the summary, which outlive the sharing.
struct LineKey {
  Text client;
  Text project;
  std::string_view item;

  friend bool operator==(const LineKey&, const LineKey&) = default;
};

struct LineKeyHash {
  std::size_t operator()(const LineKey& key) const { return Billing::hashFields(key.client, key.project, key.item); }
};

bool selected(const Entry& entry, const std::optional<std::string>& client,
              const std::optional<std::vector<std::string>>& projects) {
  if (client && !pyEqual(entry.client, client)) return false;
  if (!projects || projects->empty()) return true;
  return std::any_of(projects->begin(), projects->end(),
                     [&](const std::string& name) { return pyEqual(entry.project, name); });
}

// Every line's amount text under its key; a later duplicate replaces an earlier one.
std::unordered_map<LineKey, const std::string*, LineKeyHash> amounts(const JSON& summary) {
  std::unordered_map<LineKey, const std::string*, LineKeyHash> table;
  const JSON::Array* clients = summary["clients"].arrayValue();
  if (!clients) return table;
  for (const JSON& client : *clients) {
    const JSON::Array* projects = client["projects"].arrayValue();
    if (!projects) continue;
    for (const JSON& project : *projects) {
      const JSON::Array* lines = project["lines"].arrayValue();
      if (!lines) continue;
      for (const JSON& line : *lines) {
        const auto text = [](const JSON& value) { return value.string() ? Text(*value.string()) : std::nullopt; };
        table[{text(client["client"]), text(project["project"]), text(line["item"]).value_or("")}] =
            line["amount"].string();
      }
    }
  }
  return table;
}

// The billable lines under one invoice line, with their weights.
struct Invoiced {
  LineKey key;
  std::vector<std::pair<Line*, PyDecimal>> parts;
};

// Where an invoice line's texts lie: lines view their entries' shared
// texts, so the lines of one client and project mostly view the same bytes,
// and a place met before names its invoice line without reading the texts.
struct Placed {
  std::array<const char*, 3> texts;
  std::array<std::size_t, 2> sizes;

  Placed(const LineKey& key)
      : texts{key.client ? key.client->data() : nullptr, key.project ? key.project->data() : nullptr,
              key.item.data()},
        sizes{key.client ? key.client->size() : 0, key.project ? key.project->size() : 0} {}
  friend bool operator==(const Placed&, const Placed&) = default;

  // Slots are picked by a hash's low bits, which addresses leave clear: each
  // field is multiplied through the whole word.
  std::size_t hash() const {
    std::size_t seed = 0;
    for (const char* text : texts) seed = (seed ^ reinterpret_cast<std::uintptr_t>(text)) * 0x9E3779B97F4A7C15;
    for (const std::size_t size : sizes) seed = (seed ^ size) * 0x9E3779B97F4A7C15;
    return seed ^ (seed >> 32);
  }
};

// The billable lines under each invoice line of rows[from, to), invoice
// lines in first-met order.
std::vector<Invoiced> invoicedLines(const std::vector<WeightedLine*>& rows, std::size_t from, std::size_t to) {
  std::vector<Invoiced> invoiced;
  HashSlots slots;
  std::vector<std::pair<Placed, std::uint32_t>> places;
  HashSlots placeSlots;
  const auto numberOf = [&](const LineKey& key) {
    const Placed placed(key);
    const std::size_t placeHash = placed.hash();
    if (const auto seen = placeSlots.find(placeHash, [&](std::uint32_t at) { return places[at].first == placed; })) {
      return places[*seen].second;
    }
    const std::size_t hash = LineKeyHash()(key);
    auto number = slots.find(hash, [&](std::uint32_t at) { return invoiced[at].key == key; });
    if (!number) {
      number = static_cast<std::uint32_t>(invoiced.size());
      slots.insert(hash, *number);
      invoiced.push_back({key, {}});
    }
    placeSlots.insert(placeHash, static_cast<std::uint32_t>(places.size()));
    places.emplace_back(placed, *number);
    return *number;
  };
  for (std::size_t n = from; n < to; ++n) {
    WeightedLine* row = rows[n];
    Line& line = row->line;
    if (line.projectKind != "billable" || line.project.value_or("").empty()) continue;
    for (const auto& [item, who] : items) {
      if (who != line.who) continue;
      invoiced[numberOf({line.client, line.project, item})].parts.emplace_back(&line, row->weight(item));
    }
  }
  return invoiced;
}

// The lines one worker thread reads for their invoice lines, or gives their
// amounts, at a time.
constexpr std::size_t linesPerSlice = 16384;

// The same over all the rows: slices of them are read on worker threads, and
// their invoice lines joined slice by slice, each line's parts in row order.
std::vector<Invoiced> invoicedLines(const std::vector<WeightedLine*>& rows) {
  std::vector<Invoiced> invoiced;
  std::unordered_map<LineKey, std::size_t, LineKeyHash> numbers;
  inSlices(
      rows.size(), linesPerSlice, Cores::usable(),
      [&](std::size_t from, std::size_t to) { return invoicedLines(rows, from, to); },
      [&](std::vector<Invoiced> slice) {
        for (Invoiced& invoice : slice) {
          const auto [number, added] = numbers.try_emplace(invoice.key, invoiced.size());
          if (added) {
            invoiced.push_back(std::move(invoice));
          } else {
            auto& parts = invoiced[number->second].parts;
            parts.insert(parts.end(), std::make_move_iterator(invoice.parts.begin()),
                         std::make_move_iterator(invoice.parts.end()));
          }
        }
      });
  return invoiced;
}

// Runs work(n) for every n in [0, sizes.size()) on worker threads, the
// largest first: each may start at once, as none waits for another's result.
template <typename Work>
void largestFirst(const std::vector<std::size_t>& sizes, Work work) {
  std::vector<std::size_t> bySize(sizes.size());
  std::iota(bySize.begin(), bySize.end(), std::size_t{0});
  std::stable_sort(bySize.begin(), bySize.end(), [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
  OrderedPool<std::size_t> pool(bySize.size(), Cores::usable(), bySize.size(),
                                [&](std::size_t n, const std::atomic<bool>&) {
                                  work(bySize[n]);
                                  return n;
                                });
  while (!pool.done()) pool.next();
}

// The invoice lines' amounts in cents over the billable lines that make them
// up. Each invoice line's lines are its own (an agent line's two are two
// fields of it), so invoice lines are shared out on worker threads.
void shareAmounts(const std::vector<WeightedLine*>& rows, const JSON& summary) {
  std::vector<Invoiced> invoiced = invoicedLines(rows);
  const auto table = amounts(summary);
  std::vector<std::size_t> sizes;
  for (const Invoiced& invoice : invoiced) sizes.push_back(invoice.parts.size());
  largestFirst(sizes, [&](std::size_t n) {
    Invoiced& invoice = invoiced[n];
    const auto found = table.find(invoice.key);
    if (found == table.end() || !found->second) return;
    const auto amount = PyDecimal::fromText(*found->second);
    if (!amount) return;
    const std::int64_t cents = (*amount * PyDecimal(100)).roundedHalfUp();
    // The lines with weight share the amount; without any, every line does.
    auto& parts = invoice.parts;
    const auto weighed = [](const std::pair<Line*, PyDecimal>& part) { return part.second > PyDecimal::zero(); };
    if (std::any_of(parts.begin(), parts.end(), weighed)) {
      std::erase_if(parts, [&](const auto& part) { return !weighed(part); });
    } else if (cents == 0) {
      return;
    }
    for (const auto& [line, cut] : share(cents, parts)) {
      (invoice.key.item == "agent_usage" ? line->usageAmount : line->timeAmount) = cut;
    }
  });
  inSlices(
      rows.size(), linesPerSlice, Cores::usable(),
      [&](std::size_t from, std::size_t to) {
        for (std::size_t n = from; n < to; ++n) {
          Line& line = rows[n]->line;
          if (line.timeAmount || line.usageAmount) {
            line.amount = Checked::add(line.timeAmount.value_or(0), line.usageAmount.value_or(0));
          }
        }
        return to;
      },
      [](std::size_t) {});
}

// More than a written line takes: the room never touched costs no memory,
// while growing the text would copy all of it.
constexpr std::size_t lineBytes = 1024;

bool before(const Line& a, const Line& b) {
  if (a.day != b.day) return a.day < b.day;
  const std::int64_t startA = a.startedAt.value_or(0);
  const std::int64_t startB = b.startedAt.value_or(0);
  if (startA != startB) return startA < startB;
  if (a.who != b.who) return pyLess(a.who, b.who);
  const std::string_view projectA = a.project.value_or("");
  const std::string_view projectB = b.project.value_or("");
  if (projectA == projectB) return idBefore(a, b);
  return pyLess(projectA, projectB);
}

// Below this many lines a report is ordered on one thread.
constexpr std::size_t linesPerOrderPiece = 65536;
// At most this many threads order a report's lines.
constexpr std::size_t orderPieces = 4;

// Puts the lines in their final order. Each line's day and start sit beside
// it, so that nearly every comparison reads no line: a year has hundreds of
// thousands of them, far apart in memory, keyed and sorted in pieces on
// threads of their own.
void order(std::vector<Line*>& lines) {
  struct Keyed {
    std::int64_t day;
    std::int64_t start;
    Line* line;
  };
  const auto less = [](const Keyed& a, const Keyed& b) {
    if (a.day != b.day) return a.day < b.day;
    if (a.start != b.start) return a.start < b.start;
    return before(*a.line, *b.line);
  };
  std::vector<Keyed> keyed(lines.size());
  const std::size_t pieces = std::clamp<std::size_t>(lines.size() / linesPerOrderPiece, 1, orderPieces);
  Billing::sortInPieces(
      keyed, pieces,
      [&](std::size_t from, std::size_t to) {
        for (std::size_t n = from; n < to; ++n) {
          keyed[n] = {lines[n]->day.ordinal(), lines[n]->startedAt.value_or(0), lines[n]};
        }
      },
      less);
  for (std::size_t n = 0; n < lines.size(); ++n) lines[n] = keyed[n].line;
}

JSON adjustments(const JSON& summary) {
  JSON result = JSON::array();
  const JSON::Array* clients = summary["clients"].arrayValue();
  if (!clients) return result;
  for (const JSON& client : *clients) {
    const auto reduction = client["cap_reduction"].stringValue();
    if (!reduction) continue;
    result.append(JSON::object({{"client", client["client"]},
                                {"kind", "monthly_cap"},
                                {"monthly_cap", client["monthly_cap"]},
                                {"amount", "-" + *reduction}}));
  }
  return result;
}

// The room for the text of `lines` lines and what comes with them.
std::size_t room(std::size_t lines) { return (lines + 1) * lineBytes; }

// The lines one worker thread writes at a time.
constexpr std::size_t linesPerStretch = 8192;
// The same where each stretch is handed on as soon as it is written: the
// stretches made ahead of the one handed on stay a few megabytes.
constexpr std::size_t linesPerHandedStretch = 1024;

// A year's lines take seconds to write on one thread: stretches of them are
// written apart and handed to take(text, stretches) one after another, each
// the lines' values with commas between them, with the count of stretches;
// the commas between the stretches go to take as texts of no stretch, 0.
template <typename Take>
void writeStretches(const std::vector<Line*>& order, std::size_t first, std::size_t last, Take take,
                    std::size_t lines = linesPerStretch) {
  const std::size_t stretches = (last - first + lines - 1) / lines;
  bool firstStretch = true;
  inSlices(
      last - first, lines, Cores::usable(),
      [&](std::size_t from, std::size_t to) {
        JSONText text(room(to - from));
        for (std::size_t n = first + from; n < first + to; ++n) order[n]->write(text);
        return text.take();
      },
      [&](const std::string& stretch) {
        if (!std::exchange(firstStretch, false)) take(",", 0);
        take(stretch, stretches);
      });
}

// The document's members from `from` on, in order, with the lines as "rows",
// handed to take(text, stretches) as it is written: the text before the
// lines, the lines as writeStretches hands them, and the text after them.
// Members before `from` were handed on already, the object's opening with them.
template <typename Take>
void writeDocument(const JSON::Object& members, std::size_t from, const std::vector<Line*>& order, Take take,
                   std::size_t lines = linesPerStretch) {
  JSONText out;
  if (from == 0) {
    out.open('{');
  } else {
    take(",", 0);
  }
  for (auto member = members.begin() + static_cast<std::ptrdiff_t>(from); member != members.end(); ++member) {
    const auto& [key, value] = *member;
    out.key(key);
    if (key != "rows") {
      out.tree(value);
      continue;
    }
    out.open('[');
    take(out.take(), 0);
    writeStretches(order, 0, order.size(), take, lines);
    // What follows the lines goes on after a closed array, so it gets its comma.
    out.close(']');
  }
  out.close('}');
  take(out.take(), 0);
}

// Texts put one after another into one text with room for a count of lines.
// Growing it would copy all of it: the room is more than lines take, and only
// what is written costs memory. The pages the first stretch says the text will
// take are faulted in ahead on another thread.
class Appended {
 public:
  explicit Appended(std::size_t lines) { LargePages::reserve(text_, room(lines)); }

  void operator()(std::string_view piece, std::size_t stretches) {
    if (stretches != 0 && !ahead_) {
      ahead_.emplace(text_.data() + text_.size(),
                     std::min(piece.size() * (stretches + 1), text_.capacity() - text_.size()));
    }
    // Pages are faulted in only while the text stays where it is.
    if (text_.size() + piece.size() > text_.capacity()) ahead_.reset();
    text_.append(piece);
  }
  std::string take() {
    ahead_.reset();
    return std::move(text_);
  }

 private:
  std::string text_;
  // After the text, so that it ends before the text it faults in goes.
  std::optional<LargePages::Prefault> ahead_;
};

// A year's report takes a while to free: its lines go on another thread
// while its entries go on this one. The lines' texts are their own.
void release(Report& built) {
  auto lines = std::async(std::launch::async, [&] {
    LineSlices().swap(built.human);
    LineSlices().swap(built.agent);
  });
  std::vector<Entry>().swap(built.entries);
  lines.get();
}

}  // namespace

JSON Report::rows(std::size_t first, std::size_t last) const {
  Appended text(last - first);
  text("[", 0);
  writeStretches(order, first, last, std::ref(text));
  text("]", 0);
  return JSON::written(text.take());
}

namespace {

// The report of a scope's entries; its document begins with the scope's bounds.
Report reportOf(Database& db, EntryStore::Scope scope, const std::optional<std::string>& client,
                const std::optional<std::vector<std::string>>& projects,
                const EntryStore::RepoLookup& worktreeRepos) {
  // The bill's cap months come from these entries only while they are all of the period.
  const bool whole =
      std::erase_if(scope.entries, [&](const Entry& entry) { return !selected(entry, client, projects); }) == 0;
  Report report;
  report.entries = std::move(scope.entries);
  const std::vector<Entry>& chosen = report.entries;
  const auto timezone = scope.bounds["timezone"].stringValue();
  const TimeZone zone = Values::zone(timezone ? *timezone : "UTC");
  const Catalog catalog(db);
  const Billing::StoredTerms stored = Billing::storedTerms(db);

  // The lines need nothing of the ledger: each kind is picked out and built
  // on a thread of its own while this one bills. The futures wait for their
  // threads even when the bill throws.
  const auto linesOf = [&](auto picked, auto build) {
    return std::async(std::launch::async, [&chosen, picked, build] {
      std::vector<const Entry*> entries;
      for (const Entry& entry : chosen) {
        if (picked(entry)) entries.push_back(&entry);
      }
      return build(entries);
    });
  };
  auto humanLines = linesOf([](const Entry& entry) { return entry.kind == "human"; },
                            [&](const std::vector<const Entry*>& entries) { return humanRows(entries, zone, stored); });
  auto agentLines = linesOf(
      [](const Entry& entry) {
        return entry.kind != "human" && entry.kind != "expense" && nonEmptyView(entry.provider).has_value();
      },
      [&](const std::vector<const Entry*>& entries) { return agentRows(entries, zone, stored, catalog); });
  JSON summary = Billing::summary(db, chosen, catalog, worktreeRepos,
                                  whole ? std::optional(Billing::Span{scope.since, scope.until}) : std::nullopt);
  // The bill mostly takes less time than the lines: expenses come after it.
  for (const Entry& entry : chosen) {
    if (entry.kind == "expense") report.expenses.push_back(expenseRow(entry, zone));
  }
  report.human = humanLines.get();
  report.agent = agentLines.get();
  std::vector<WeightedLine*> weighted;
  weighted.reserve(lineCount(report.human) + lineCount(report.agent));
  for (LineSlices* slices : {&report.human, &report.agent}) {
    for (std::vector<WeightedLine>& slice : *slices) {
      for (WeightedLine& row : slice) weighted.push_back(&row);
    }
  }
  report.order.reserve(weighted.size() + report.expenses.size());
  for (WeightedLine* row : weighted) report.order.push_back(&row->line);
  for (Line& line : report.expenses) report.order.push_back(&line);
  // The order reads none of the amounts the sharing writes: the two go on
  // side by side. The future waits for its thread even when sharing throws.
  auto ordered = std::async(std::launch::async, [&] { order(report.order); });
  shareAmounts(weighted, summary);
  ordered.get();

  report.document = std::move(scope.bounds);
  for (const char* key : {"usd_exchange_rate", "needs_exchange_rate", "missing_human_rate"}) {
    report.document.set(key, summary[key]);
  }
  report.document.set("client", JSON::optional(client));
  report.document.set("projects", projects && !projects->empty() ? JSON::strings(*projects) : JSON());
  report.document.set("rows", JSON());
  report.document.set("adjustments", adjustments(summary));
  report.document.set("billing", std::move(summary));
  return report;
}

}  // namespace

Report report(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
              std::string_view period, const std::optional<std::string>& client,
              const std::optional<std::vector<std::string>>& projects, const EntryStore::RepoLookup& worktreeRepos) {
  // One read transaction from the bounds to the bill: every read sees the
  // same ledger, and no writer can change it between two of them.
  return db.transaction(false, [&] {
    return reportOf(db, EntryStore::scope(db, start, end, period, worktreeRepos), client, projects, worktreeRepos);
  });
}

JSON build(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
           std::string_view period, const std::optional<std::string>& client,
           const std::optional<std::vector<std::string>>& projects, const EntryStore::RepoLookup& worktreeRepos) {
  Report built = report(db, start, end, period, client, projects, worktreeRepos);
  // The stretches go straight into the document's text, which the caller
  // then takes without a copy; the other members are small beside the lines
  // and stay for look-ups.
  JSON::Object members = std::move(*built.document.mutablePairs());
  Appended text(built.order.size());
  writeDocument(members, 0, built.order, std::ref(text));
  std::erase_if(members, [](const JSON::Pair& member) { return member.first == "rows"; });
  release(built);
  return JSON::written(text.take(), std::move(members));
}

void write(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
           std::string_view period, const std::optional<std::string>& client,
           const std::optional<std::vector<std::string>>& projects, const std::function<void(std::string_view)>& pieces,
           const EntryStore::RepoLookup& worktreeRepos) {
  // Nothing is written before the operation succeeds: the whole report is
  // read in one read transaction and every line is final (its sums checked,
  // its amount shared out) before the first byte. Writing then reads nothing
  // of the ledger and cannot fail, and the ledger is free while a slow reader
  // takes the text.
  Report built = report(db, start, end, period, client, projects, worktreeRepos);
  writeDocument(
      *built.document.pairs(), 0, built.order, [&](std::string_view piece, std::size_t) { pieces(piece); },
      linesPerHandedStretch);
  release(built);
}

}  // namespace pendrel::ReportRows
