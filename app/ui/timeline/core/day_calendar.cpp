// The day calendar's columns and items, built from one day of the timeline document.
#include "app/ui/timeline/core/day_calendar.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/model/core/display_format.h"
#include "app/ui/timeline/core/row_values.h"
#include "app/ui/timeline/core/timeline_grouping.h"
#include "core/engine/base/decimal.h"
#include "core/engine/base/json.h"
#include "core/platform/unicode.h"

namespace pendrel::DayCalendar {
namespace {

constexpr double millisPerHour = 3'600'000;

// An amount as an exact decimal, or nothing when the text is not a plain decimal number.
std::optional<PyDecimal> amountOf(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
  return PyDecimal::fromText(text);
}

// The form texts are compared in: composed, then case-folded.
std::string folded(const std::string& text) {
  return unicode::caseFolded(unicode::normalized(text, unicode::NormalForm::nfc));
}

Item rowItem(const FocusRow& row) { return {row.id, row.startedAt, row.endedAt, 0, BlockKind{&row}}; }

double secondsOf(const std::vector<const FocusRow*>& rows) {
  double seconds = 0;
  for (const FocusRow* row : rows) seconds += row->seconds();
  return seconds;
}

}  // namespace

std::string duration(double seconds) {
  if (seconds < 60) return std::to_string(static_cast<long long>(std::floor(seconds))) + " s";
  return hoursText(JSON::pythonFloat(seconds / 3600));
}

void sortItems(std::vector<Item>& items) {
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.start != b.start) return a.start < b.start;
    if (a.lane != b.lane) return a.lane < b.lane;
    return a.id < b.id;
  });
}

double hourOf(double millis, const DayActivity& day) {
  if (millis >= day.dayEnd) return 24;
  const double hour = (millis - day.dayStart) / millisPerHour;
  return std::isnan(hour) || hour < 0 ? 0 : hour;
}

Model::Model(std::shared_ptr<const DayActivity> day, Editing editing, bool isToday, std::string locale)
    : day_(std::move(day)), isToday_(isToday), scope_(std::move(editing)), locale_(std::move(locale)) {}

Model::Model(std::shared_ptr<const DayActivity> day, Source source, std::string query, std::string locale)
    : day_(std::move(day)), isToday_(true), scope_(Preview{source, std::move(query)}), locale_(std::move(locale)) {}

std::vector<const FocusRow*> Model::togglBlocks() const {
  std::vector<const FocusRow*> rows;
  for (const FocusRow& row : day_->blocks) {
    if (row.timeSource == TimeSource::toggl) rows.push_back(&row);
  }
  return rows;
}

Column Model::importsColumn() const {
  const std::vector<const FocusRow*> rows = togglBlocks();
  Column column{"toggl", "Toggl Track", duration(secondsOf(rows)) + " imported", 1, {}};
  for (const FocusRow* row : rows) column.items.push_back(rowItem(*row));
  return column;
}

Column Model::humanColumn(bool includeImports) const {
  std::vector<const FocusRow*> recorded;
  for (const FocusRow& row : day_->blocks) {
    if (row.isRecorded()) recorded.push_back(&row);
  }
  double assigned = 0;
  for (const FocusRow* row : day_->completedAppTime()) {
    if (row->project) assigned += row->seconds();
  }
  const double unassigned = day_->unassignedAppSeconds();
  std::string subtitle;
  // A sum that is not a number counts as time, as it does not equal zero.
  if (!(assigned == 0) || !(unassigned == 0)) {
    subtitle = unassigned > 0 ? duration(assigned) + " assigned \u00b7 " + duration(unassigned) + " to assign"
                              : duration(assigned) + " assigned";
  } else {
    subtitle = recording_ ? "No completed app time" : "Snoozed";
  }
  Column column{"you", "You", std::move(subtitle), 1, {}};
  for (auto& group : TimelineGrouping::groups(std::move(recorded))) {
    const FocusRow& first = *group.front();
    // The Today panel shows no ignored time.
    if (preview() && first.ignored) continue;
    if (group.size() == 1) {
      column.items.push_back(rowItem(first));
      continue;
    }
    double end = first.endedAt;
    for (const FocusRow* row : group) end = std::max(end, row->endedAt);
    column.items.push_back({first.id, first.startedAt, end, 0, SessionKind{std::move(group)}});
  }
  const std::vector<const FocusRow*> imports = togglBlocks();
  if (includeImports && !imports.empty()) {
    for (const FocusRow* row : imports) column.items.push_back(rowItem(*row));
    column.subtitle += " \u00b7 " + duration(secondsOf(imports)) + " imported";
  }
  return column;
}

Column Model::agentColumn(const std::string& provider, const std::vector<const AgentThread*>& threads) const {
  std::int64_t highest = 0;
  double runtime = 0;
  for (const AgentThread* thread : threads) {
    highest = std::max(highest, thread->lane);
    runtime += thread->runtimeMillis;
  }
  std::string subtitle = std::to_string(threads.size()) + (threads.size() == 1 ? " thread" : " threads") + " \u00b7 " +
                         duration(runtime / 1000);
  if (highest >= 1) subtitle += " \u00b7 up to " + std::to_string(highest + 1) + " at once";
  Column column{provider, providerName(provider), std::move(subtitle), highest + 1, {}};
  for (const AgentThread* thread : threads) {
    for (std::size_t j = 0; j < thread->runs.size(); ++j) {
      const AgentThread::Run& run = thread->runs[j];
      column.items.push_back(
          {thread->id + "-" + std::to_string(j), run.startedAt, run.endedAt, thread->lane, AgentKind{thread, &run}});
    }
  }
  return column;
}

Column Model::billingColumn(const std::string& id, const std::string& title, const std::vector<BillingSpan>& spans,
                               bool agents, const std::string& currency) const {
  double billed = 0;
  std::optional<PyDecimal> amount;
  std::int64_t highest = -1;
  for (const BillingSpan& span : spans) {
    billed += span.billedMillis;
    highest = std::max(highest, span.lane);
    if (const auto read = span.amount ? amountOf(*span.amount) : std::nullopt) amount = amount ? *amount + *read : *read;
  }
  std::string subtitle;
  if (!spans.empty()) {
    subtitle = duration(billed / 1000) + " \u00b7 " + (amount ? money(amount->plain(), currency) : std::string("no rate set"));
  } else {
    subtitle = agents ? "Agents not billed" : "Nothing billable";
  }
  Column column{"billing-" + id, "Billing \u00b7 " + title, std::move(subtitle), spans.empty() ? 1 : highest + 1, {}};
  for (const BillingSpan& span : spans) {
    column.items.push_back({"billing-" + id + "-" + span.project + "-" + JSON::pythonFloat(span.startedAt),
                            span.startedAt, span.endedAt, span.lane, BillingKind{&span, agents}});
  }
  return column;
}

std::vector<Column> Model::columns() const {
  const std::vector<AgentThread> none;
  const std::vector<AgentThread>& threads = day_->agentThreads ? *day_->agentThreads : none;
  const auto threadsOf = [&](const std::string& provider) {
    std::vector<const AgentThread*> out;
    for (const AgentThread& thread : threads) {
      if (thread.provider == provider) out.push_back(&thread);
    }
    return out;
  };
  if (const Preview* shown = preview()) {
    Column column = shown->source == Source::you ? humanColumn(true)
                                                 : agentColumn(std::string(rawValue(shown->source)),
                                                               threadsOf(std::string(rawValue(shown->source))));
    const std::string query = folded(shown->query);
    if (!query.empty() && folded(column.title).find(query) == std::string::npos) {
      std::erase_if(column.items, [&](const Item& item) { return !matches(item, query); });
    }
    sortItems(column.items);
    return {std::move(column)};
  }
  std::vector<Column> out{humanColumn(false)};
  if (!togglBlocks().empty()) out.push_back(importsColumn());
  std::vector<std::string> providers{"codex", "claude"};
  std::set<std::string> others;
  for (const AgentThread& thread : threads) {
    if (thread.provider != "codex" && thread.provider != "claude") others.insert(thread.provider);
  }
  providers.insert(providers.end(), others.begin(), others.end());
  for (const std::string& provider : providers) {
    const auto mine = threadsOf(provider);
    if (!mine.empty()) out.push_back(agentColumn(provider, mine));
  }
  if (day_->billing) {
    const std::string& currency = editing()->currency;
    out.push_back(billingColumn("you", "you", day_->billing->you, false, currency));
    if (!day_->billing->ai.empty() || !threads.empty()) {
      out.push_back(billingColumn("ai", "AI", day_->billing->ai, true, currency));
    }
  }
  return out;
}

bool Model::matches(const Item& item, const std::string& query) const {
  const Appearance look = appearance(item);
  std::vector<std::string> texts{look.title, look.subtitle};
  const auto addRow = [&](const FocusRow& row) {
    texts.push_back(RowValues::appName(row));
    texts.push_back(row.assignmentLabel());
  };
  if (const auto* block = std::get_if<BlockKind>(&item.kind)) addRow(*block->row);
  if (const auto* session = std::get_if<SessionKind>(&item.kind)) {
    for (const FocusRow* row : session->rows) addRow(*row);
  }
  if (const auto* agent = std::get_if<AgentKind>(&item.kind)) {
    for (const auto& text : {agent->thread->client, agent->thread->folder, agent->thread->branch}) {
      if (text) texts.push_back(*text);
    }
  }
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string& text) { return folded(text).find(query) != std::string::npos; });
}

}  // namespace pendrel::DayCalendar
