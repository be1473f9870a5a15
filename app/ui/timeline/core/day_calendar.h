// DayCalendar: one day as columns of blocks on an hour grid, for the Timeline page (editable) and the Today panel (one source).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "app/model/core/timeline_records.h"
#include "app/ui/kit/core/day_calendar_source.h"
#include "app/ui/timeline/core/calendar_paint.h"

namespace pendrel::DayCalendar {

// Points per hour on the grid.
inline constexpr double hourHeight = 48;
// Width of the hour axis.
inline constexpr double axisWidth = 44;
// Twelve hours: the most hour space the editable calendar shows at once.
inline constexpr double visibleHeight = 576;
// The smallest height a block is drawn with.
inline constexpr double minimumBlock = 14;

// What the editable calendar needs to change assignments.
struct Editing {
  // The project names offered as targets, in the given order.
  std::vector<std::string> projects{};
  // The ledger's currency code, for the money texts of billing blocks.
  std::string currency = "EUR";
  bool saving = false;
  // Re-assigns the rows with the option words; with no rows it only reloads.
  std::function<void(std::vector<FocusRow>, std::vector<std::string>)> classify{};
};

// The Today panel's read-only calendar of one source, narrowed by its search text.
struct Preview {
  Source source = Source::you;
  std::string query{};
};

using Scope = std::variant<Editing, Preview>;

// What a block stands for. The pointers lead into the calendar's day, which
// its items must not outlive.
struct BlockKind {
  const FocusRow* row;
};
struct AgentKind {
  const AgentThread* thread;
  const AgentThread::Run* run;
};
struct BillingKind {
  const BillingSpan* span;
  // The block lies in the AI billing column.
  bool agents;
};
// A recorded run of two or more rows.
struct SessionKind {
  std::vector<const FocusRow*> rows;
};
using Kind = std::variant<BlockKind, AgentKind, BillingKind, SessionKind>;

struct Item {
  std::string id;
  double start = 0;
  double end = 0;
  // The lane asked for: 0 for your own and imported time, the core's for agents and billing.
  std::int64_t lane = 0;
  Kind kind;
};

struct Column {
  // "you", "toggl", an agent provider, "billing-you" or "billing-ai".
  std::string id;
  std::string title;
  std::string subtitle;
  // One more than the highest lane the items were given.
  std::int64_t lanes = 1;
  std::vector<Item> items;
};

// The sub-column an item is drawn in, of the equal sub-columns of its overlap cluster.
struct Placement {
  int slot = 0;
  // Named apart from the toolkit's "slots" keyword.
  int slotCount = 1;

  friend bool operator==(const Placement&, const Placement&) = default;
};

struct Appearance {
  std::string title;
  std::string subtitle;
  // The dot before the title.
  Paint tint;
  // The block's body.
  Paint fill;
  bool dashed = false;

  friend bool operator==(const Appearance&, const Appearance&) = default;
};

// The present parts joined with " · ".
std::string joined(std::initializer_list<std::optional<std::string>> parts);

// The whole seconds and " s" below a minute, else the hours text: 59.9 gives "59 s", 1770 "30 min".
std::string duration(double seconds);

// The item order: start, then lane, then id as text; stable.
void sortItems(std::vector<Item>& items);

// The hour position of an instant: elapsed hours since the day's start, 0
// before it and 24 at or after its end.
double hourOf(double millis, const DayActivity& day);

// One day's calendar: its columns, their packing and the look of every block.
// Everything is worked out afresh from the day and the scope on each call.
class Model {
 public:
  // The editable calendar of the Timeline page.
  Model(std::shared_ptr<const DayActivity> day, Editing editing, bool isToday, std::string locale);
  // The Today panel's preview; it always counts as today.
  Model(std::shared_ptr<const DayActivity> day, Source source, std::string query, std::string locale);

  const DayActivity& day() const { return *day_; }
  const std::shared_ptr<const DayActivity>& sharedDay() const { return day_; }
  bool isToday() const { return isToday_; }
  const Scope& scope() const { return scope_; }
  const Editing* editing() const { return std::get_if<Editing>(&scope_); }
  const Preview* preview() const { return std::get_if<Preview>(&scope_); }
  // Whether the recorder is sampling; a day without app time then says so.
  void setRecording(bool recording) { recording_ = recording; }

  // The columns to draw: every column of the day for the timeline; the
  // source's column, filtered by the query and sorted, for the preview.
  std::vector<Column> columns() const;
  Column humanColumn(bool includeImports) const;
  Column agentColumn(const std::string& provider, const std::vector<const AgentThread*>& threads) const;
  Column billingColumn(const std::string& id, const std::string& title, const std::vector<BillingSpan>& spans,
                       bool agents, const std::string& currency) const;
  // The imported rows, in the day's order.
  std::vector<const FocusRow*> togglBlocks() const;

  // Side-by-side sub-columns for the column's items, keeping the core's lanes where free.
  std::unordered_map<std::string, Placement> placements(const Column& column) const;
  // The hour to scroll to first, never below `lower`; `now` counts only today.
  int anchorHour(int lower, const std::vector<Column>& columns, double now) const;
  Appearance appearance(const Item& item) const;
  // Whether the preview's query, composed and case-folded, keeps the item of
  // a column whose title it does not match.
  bool matches(const Item& item, const std::string& foldedQuery) const;

 private:
  Column importsColumn() const;
  // The locale's token and money texts, each written once per calendar:
  // making the locale's number formatter costs far more than using it.
  const std::string& tokens(std::int64_t count) const;
  const std::string& money(const std::string& amount, const std::string& currency) const;

  std::shared_ptr<const DayActivity> day_;
  bool isToday_;
  Scope scope_;
  std::string locale_;
  bool recording_ = true;
  mutable std::map<std::int64_t, std::string> tokenTexts_;
  mutable std::map<std::pair<std::string, std::string>, std::string> moneyTexts_;
};

}  // namespace pendrel::DayCalendar
