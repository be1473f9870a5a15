// DayCalendar: the columns of a day, their items, the lane packing, the first hour and the look of each block.
#include <gtest/gtest.h>

#include "app/ui/timeline/core/day_calendar.h"

namespace pendrel::DayCalendar {
namespace {

constexpr double minute = 60000;
constexpr double hour = 3'600'000;

FocusRow row(std::string id, double start, double end, std::optional<std::string> project = std::nullopt) {
  return {.id = std::move(id), .recordedAppName = "Editor", .startedAt = start, .endedAt = end, .closed = true,
          .project = std::move(project)};
}

AgentThread thread(std::string id, std::string provider, std::int64_t lane, std::vector<AgentThread::Run> runs = {},
                   double runtime = 0) {
  return {.id = std::move(id), .provider = std::move(provider), .runs = std::move(runs), .runtimeMillis = runtime,
          .lane = lane};
}

// A day that starts at the epoch, so that hour h is h × 3,600,000.
std::shared_ptr<DayActivity> day() {
  auto out = std::make_shared<DayActivity>();
  out->day = "1970-01-01";
  out->dayEnd = 24 * hour;
  return out;
}

Model timeline(std::shared_ptr<DayActivity> shown) { return Model(std::move(shown), Editing{}, false, "en_US"); }

std::vector<std::string> ids(const std::vector<Column>& columns) {
  std::vector<std::string> out;
  for (const Column& column : columns) out.push_back(column.id);
  return out;
}

std::vector<std::string> itemIDs(const Column& column) {
  std::vector<std::string> out;
  for (const Item& item : column.items) out.push_back(item.id);
  return out;
}

TEST(DayCalendarDuration, SecondsBelowAMinuteElseTheHoursText) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{59.9, "59 s"}, {0, "0 s"}, {42.9, "42 s"}, {60, "1 min"}, {3600, "1 h"},
               {3660, "1 h 1 min"}, {1770, "30 min"}, {5400, "1 h 30 min"}};
  for (const auto& c : cases) EXPECT_EQ(duration(c.seconds), c.text) << c.seconds;
}

TEST(DayCalendarColumns, TheTimelineHasYouImportsAgentsThenBilling) {
  auto shown = day();
  shown->blocks = {row("r", 9 * hour, 10 * hour, "Site"),
                   {.id = "toggl:1", .startedAt = 9 * hour, .endedAt = 10 * hour, .closed = true,
                    .timeSource = TimeSource::toggl}};
  shown->agentThreads = std::vector<AgentThread>{thread("o", "opencode", 0), thread("c", "codex", 0),
                                                 thread("a", "amp", 0)};
  shown->billing = DayBilling{};
  const std::vector<Column> columns = timeline(shown).columns();
  EXPECT_EQ(ids(columns), (std::vector<std::string>{"you", "toggl", "codex", "amp", "opencode", "billing-you",
                                                    "billing-ai"}));
  EXPECT_EQ(columns[0].subtitle, "1 h assigned");
  EXPECT_EQ(itemIDs(columns[0]), std::vector<std::string>{"r"});
  EXPECT_EQ(columns[1].title, "Toggl Track");
  EXPECT_EQ(columns[1].subtitle, "1 h imported");
  EXPECT_EQ(columns[5].title, "Billing \u00b7 you");
  EXPECT_EQ(columns[5].subtitle, "Nothing billable");
  EXPECT_EQ(columns[6].title, "Billing \u00b7 AI");
  EXPECT_EQ(columns[6].subtitle, "Agents not billed");
}

TEST(DayCalendarColumns, BillingForAgentsOnlyWithAISpansOrThreads) {
  auto shown = day();
  shown->billing = DayBilling{};
  EXPECT_EQ(ids(timeline(shown).columns()), (std::vector<std::string>{"you", "billing-you"}));
  shown->billing = std::nullopt;
  shown->agentThreads = std::vector<AgentThread>{thread("c", "claude", 0)};
  EXPECT_EQ(ids(timeline(shown).columns()), (std::vector<std::string>{"you", "claude"}));
}

TEST(DayCalendarColumns, TheYouSubtitleSaysWhatIsAssignedAndWhatIsLeft) {
  auto shown = day();
  shown->blocks = {row("free", 0, 2 * minute)};
  EXPECT_EQ(timeline(shown).humanColumn(false).subtitle, "0 s assigned \u00b7 2 min to assign");
  shown->blocks.clear();
  Model empty = timeline(shown);
  EXPECT_EQ(empty.humanColumn(false).subtitle, "No completed app time");
  empty.setRecording(false);
  EXPECT_EQ(empty.humanColumn(false).subtitle, "Snoozed");
}

TEST(DayCalendarColumns, GroupsBecomeBlocksOrSessions) {
  auto shown = day();
  shown->blocks = {row("a", 9 * hour, 9 * hour + 50 * minute, "Site"), row("b", 9 * hour + 10 * minute,
                                                                           9 * hour + 20 * minute, "Site"),
                   row("c", 12 * hour, 13 * hour, "Other")};
  const Column you = timeline(shown).humanColumn(false);
  ASSERT_EQ(you.items.size(), 2u);
  EXPECT_EQ(you.items[0].id, "a");
  EXPECT_EQ(you.items[0].end, 9 * hour + 50 * minute);
  ASSERT_TRUE(std::holds_alternative<SessionKind>(you.items[0].kind));
  EXPECT_EQ(std::get<SessionKind>(you.items[0].kind).rows.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<BlockKind>(you.items[1].kind));
}

TEST(DayCalendarColumns, IgnoredTimeShowsOnTheTimelineButNotInThePreview) {
  auto shown = day();
  shown->blocks = {row("i", 9 * hour, 10 * hour)};
  shown->blocks[0].ignored = true;
  EXPECT_EQ(timeline(shown).columns()[0].items.size(), 1u);
  EXPECT_TRUE(Model(shown, Source::you, "", "en_US").columns()[0].items.empty());
}

TEST(DayCalendarColumns, ThePreviewOfYouAppendsImportsAfterTheGroups) {
  auto shown = day();
  shown->blocks = {{.id = "toggl:1", .startedAt = 8 * hour, .endedAt = 9 * hour, .closed = true,
                    .timeSource = TimeSource::toggl},
                   row("r", 9 * hour, 10 * hour, "Site")};
  const Model preview(shown, Source::you, "", "en_US");
  EXPECT_EQ(preview.humanColumn(true).subtitle, "1 h assigned \u00b7 1 h imported");
  const std::vector<Column> columns = preview.columns();
  ASSERT_EQ(columns.size(), 1u);
  // The preview sorts by the item order; the column builder appends.
  EXPECT_EQ(itemIDs(columns[0]), (std::vector<std::string>{"toggl:1", "r"}));
  EXPECT_EQ(itemIDs(preview.humanColumn(true)), (std::vector<std::string>{"r", "toggl:1"}));
}

TEST(DayCalendarColumns, AgentColumnsCountThreadsRunsAndLanes) {
  auto shown = day();
  const AgentThread one = thread("t", "codex", 0, {{0, hour, 1}, {hour, 2 * hour, 2}, {3 * hour, 4 * hour, 3}}, 3 * hour);
  Column column = timeline(shown).agentColumn("codex", {&one});
  EXPECT_EQ(column.subtitle, "1 thread \u00b7 3 h");
  EXPECT_EQ(column.lanes, 1);
  EXPECT_EQ(itemIDs(column), (std::vector<std::string>{"t-0", "t-1", "t-2"}));
  const AgentThread a = thread("a", "codex", 0, {}, hour);
  const AgentThread b = thread("b", "codex", 1, {}, hour);
  const AgentThread c = thread("c", "codex", 1, {}, 5 * minute);
  column = timeline(shown).agentColumn("codex", {&a, &b, &c});
  EXPECT_EQ(column.subtitle, "3 threads \u00b7 2 h 5 min \u00b7 up to 2 at once");
  EXPECT_EQ(column.title, "Codex");
  const AgentThread far = thread("f", "codex", 2);
  EXPECT_EQ(timeline(shown).agentColumn("codex", {&a, &far}).lanes, 3);
}

TEST(DayCalendarColumns, BillingAmountsAreSummedExactlyAndIdsCarryTheStart) {
  auto shown = day();
  const std::vector<BillingSpan> spans{
      {.project = "Site", .startedAt = 500, .endedAt = hour, .billedMillis = hour / 2, .amount = "12.50", .lane = 0},
      {.project = "Site", .startedAt = 2 * hour, .endedAt = 3 * hour, .billedMillis = hour / 2, .amount = "abc",
       .lane = 1},
      {.project = "Site", .startedAt = 4 * hour, .endedAt = 5 * hour, .billedMillis = 0, .lane = 0}};
  const Column column = timeline(shown).billingColumn("you", "you", spans, false, "EUR");
  EXPECT_EQ(column.subtitle, "1 h \u00b7 \u20ac12.50");
  EXPECT_EQ(column.lanes, 2);
  EXPECT_EQ(column.items[0].id, "billing-you-Site-500.0");
  const Column unpriced = timeline(shown).billingColumn("ai", "AI", {spans[2]}, true, "EUR");
  EXPECT_EQ(unpriced.subtitle, "0 s \u00b7 no rate set");
  // Two tenths as doubles would not add up to the exact amount.
  const std::vector<BillingSpan> tenths{{.project = "P", .amount = "0.10"}, {.project = "P", .amount = "0.20"}};
  EXPECT_EQ(timeline(shown).billingColumn("you", "you", tenths, false, "USD").subtitle, "0 s \u00b7 $0.30");
}

Item at(std::string id, double start, double end, std::int64_t lane = 0) {
  static const FocusRow anything;
  return {std::move(id), start, end, lane, BlockKind{&anything}};
}

TEST(DayCalendarLanes, PlacementsFollowTheEdgeList) {
  using Map = std::unordered_map<std::string, Placement>;
  const struct {
    const char* what;
    std::vector<Item> items;
    Map placements;
  } cases[] = {
      {"empty", {}, {}},
      {"two overlapping, then one at the cluster end",
       {at("a", 10 * hour, 11 * hour), at("b", 10.5 * hour, 11.5 * hour), at("c", 11.5 * hour, 12 * hour)},
       {{"a", {0, 2}}, {"b", {1, 2}}, {"c", {0, 1}}}},
      {"short blocks 15 minutes apart share the visual minimum",
       {at("a", 10 * hour, 10 * hour + 5 * minute), at("b", 10 * hour + 15 * minute, 10 * hour + 20 * minute)},
       {{"a", {0, 2}}, {"b", {1, 2}}}},
      {"20 minutes apart they do not",
       {at("a", 10 * hour, 10 * hour + 5 * minute), at("b", 10 * hour + 20 * minute, 10 * hour + 25 * minute)},
       {{"a", {0, 1}}, {"b", {0, 1}}}},
      {"lanes 0 and 3 make two slots", {at("a", 0, hour, 0), at("b", 0, hour, 3)}, {{"a", {0, 2}}, {"b", {1, 2}}}},
      {"a free preferred lane is kept", {at("a", 0, hour, 2)}, {{"a", {0, 1}}}},
      {"a busy preferred lane gives the lowest free one",
       {at("a", 0, hour, 2), at("b", 0, hour, 2), at("c", 0, hour, 1)},
       {{"a", {2, 3}}, {"b", {0, 3}}, {"c", {1, 3}}}},
      {"a repeated id keeps the later placement", {at("x", 0, hour), at("x", 0, hour)}, {{"x", {1, 2}}}},
  };
  auto shown = day();
  for (const auto& c : cases) {
    Column column{"you", "You", "", 1, c.items};
    EXPECT_EQ(timeline(shown).placements(column), c.placements) << c.what;
  }
}

TEST(DayCalendarLanes, AnchorHourFollowsTheEdgeList) {
  const struct {
    const char* what;
    bool today;
    double now;
    int lower;
    std::vector<double> starts;
    int anchor;
  } cases[] = {
      {"a start of 7 or later is preferred", false, 0, 0, {6.5 * hour, 9.25 * hour}, 8},
      {"only early blocks", false, 0, 0, {5 * hour + 10 * minute}, 4},
      {"no items", false, 0, 0, {}, 8},
      {"today before five hours ago", true, 10 * hour + 40 * minute, 0, {8 * hour}, 5},
      {"today without blocks", true, 15 * hour + 20 * minute, 0, {}, 10},
      {"the lower bound wins", false, 0, 5, {5 * hour + 10 * minute}, 5},
  };
  for (const auto& c : cases) {
    auto shown = day();
    std::vector<Item> items;
    for (double start : c.starts) items.push_back(at("i" + std::to_string(items.size()), start, start + hour));
    const Model calendar(shown, Editing{}, c.today, "en_US");
    EXPECT_EQ(calendar.anchorHour(c.lower, {Column{"you", "You", "", 1, items}}, c.now), c.anchor) << c.what;
  }
}

TEST(DayCalendarAppearance, EachKindHasItsTextsColoursAndOutline) {
  using Token = Paint::Token;
  auto shown = day();
  FocusRow imported{.id = "t", .timeSource = TimeSource::toggl};
  FocusRow ignored = row("i", 0, hour, "Site");
  ignored.ignored = true;
  FocusRow assigned = row("p", 0, hour, "Site");
  assigned.githubPr = 42;
  assigned.keyword = "acme";
  FocusRow ruled = row("k", 0, hour, "Site");
  ruled.keyword = "acme";
  FocusRow open = row("o", 0, hour);
  open.client = "Acme";
  open.closed = false;
  const AgentThread unassignedThread{.id = "t", .provider = "codex", .folder = "/w/api", .branch = "main"};
  const AgentThread::Run run{0, hour, 1500};
  const BillingSpan unpriced{.project = "Site", .billedMillis = 45 * minute};
  const BillingSpan priced{.project = "Site", .billedMillis = 45 * minute, .amount = "12.5"};
  FocusRow a1 = row("s1", 0, 10 * minute), a2 = row("s2", 10 * minute, 40 * minute), a3 = row("s3", 0, 5 * minute);
  a2.recordedAppName = "Terminal";
  a3.recordedAppName = "Browser";
  FocusRow b1 = row("b1", 0, 10 * minute, "Site"), b2 = row("b2", 10 * minute, 20 * minute, "Site");

  const struct {
    const char* what;
    Kind kind;
    Appearance look;
  } cases[] = {
      {"imported without project", BlockKind{&imported},
       {"Toggl entry", "Toggl \u00b7 imported", Paint::projectColor({}, 0.7), Paint::projectColor({}, 0.1), false}},
      {"ignored", BlockKind{&ignored},
       {"Editor", "Ignored", Paint::of(Token::secondary, 0.4), Paint::of(Token::block, 0.5), false}},
      {"assigned with a pull request", BlockKind{&assigned},
       {"Site", "Editor \u00b7 PR #42", Paint::projectColor("Site"), Paint::of(Token::block), false}},
      {"assigned by a rule", BlockKind{&ruled},
       {"Site", "Editor \u00b7 rule \u201cacme\u201d", Paint::projectColor("Site"), Paint::of(Token::block), false}},
      {"still being recorded", BlockKind{&open},
       {"Acme \u00b7 Editor", "In progress", Paint::of(Token::secondary, 0.5), Paint::of(Token::card), true}},
      {"an agent run without project", AgentKind{&unassignedThread, &run},
       {"api \u00b7 main", "Unassigned \u00b7 1.5K tokens", Paint::projectColor({}, 0.5), Paint::of(Token::card), true}},
      {"a billed span without amount", BillingKind{&unpriced, false},
       {"Site", "45 min", Paint::projectColor("Site"), Paint::projectColor("Site", 0.14), true}},
      {"a billed span with an amount", BillingKind{&priced, false},
       {"Site", "45 min \u00b7 \u20ac12.50", Paint::projectColor("Site"), Paint::projectColor("Site", 0.14), false}},
      {"a session of three apps", SessionKind{{&a1, &a2, &a3}},
       {"3 apps \u00b7 Terminal", "Needs a project", Paint::of(Token::secondary, 0.5), Paint::of(Token::card), true}},
      {"a session of one project", SessionKind{{&b1, &b2}},
       {"Site", "20 min \u00b7 Editor", Paint::projectColor("Site"), Paint::of(Token::block), false}},
  };
  Editing euros;
  euros.currency = "EUR";
  const Model calendar(shown, euros, false, "en_US");
  for (const auto& c : cases) {
    EXPECT_EQ(calendar.appearance(Item{"x", 0, hour, 0, c.kind}), c.look) << c.what;
  }
  // The preview shows no money.
  EXPECT_EQ(Model(shown, Source::you, "", "en_US").appearance(Item{"x", 0, hour, 0, BillingKind{&priced, false}}).subtitle,
            "45 min");
}

TEST(DayCalendarPreview, TheQueryKeepsMatchingItemsInAnyLetterCase) {
  auto shown = day();
  FocusRow acme = row("acme", 9 * hour, 10 * hour, "ACME site");
  FocusRow client = row("client", 11 * hour, 12 * hour);
  client.client = "Acme";
  FocusRow other = row("other", 13 * hour, 14 * hour, "Garden");
  shown->blocks = {acme, client, other};
  shown->agentThreads = std::vector<AgentThread>{
      {.id = "t", .provider = "codex", .client = "AcmeCorp", .runs = {{9 * hour, 10 * hour, 1}}},
      {.id = "u", .provider = "codex", .branch = "acme-fix", .runs = {{11 * hour, 12 * hour, 1}}},
      {.id = "v", .provider = "codex", .runs = {{13 * hour, 14 * hour, 1}}}};
  const struct {
    const char* what;
    Source source;
    std::string query;
    std::vector<std::string> items;
  } cases[] = {
      {"titles and assignment labels", Source::you, "acme", {"acme", "client"}},
      {"the column title keeps everything", Source::you, "you", {"acme", "client", "other"}},
      {"nothing matches", Source::you, "zebra", {}},
      {"an agent's client and branch", Source::codex, "ACME", {"t-0", "u-0"}},
  };
  for (const auto& c : cases) {
    const auto columns = Model(shown, c.source, c.query, "en_US").columns();
    ASSERT_EQ(columns.size(), 1u) << c.what;
    EXPECT_EQ(itemIDs(columns[0]), c.items) << c.what;
  }
}

}  // namespace
}  // namespace pendrel::DayCalendar
