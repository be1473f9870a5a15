// Report rows without a ledger: the largest-remainder share, the row's JSON form, day pieces and descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/billing/report_rows.h"
#include "core/billing/report_rows_groups.h"
#include "core/billing/usage.h"
#include "core/engine/base/values.h"
#include "core/platform/unicode.h"

namespace pendrel::ReportRows {
namespace {

struct ShareCase {
  const char* name;
  std::int64_t cents;
  std::vector<std::pair<std::string, std::string>> parts;  // id, weight
  std::vector<std::int64_t> shares;
};

TEST(ReportRowsShare, LargestRemainderInExactDecimals) {
  const ShareCase cases[] = {
      {"three equal weights: the extra cent to the smallest id", 100, {{"b", "1"}, {"a", "1"}, {"c", "1"}},
       {33, 34, 33}},
      {"ids compare by code point, not by case", 100, {{"a", "1"}, {"B", "1"}, {"c", "1"}}, {33, 34, 33}},
      {"two to one: the larger remainder takes the cent", 100, {{"x", "1"}, {"y", "2"}}, {33, 67}},
      {"all weights zero: the first part takes it all", 5000, {{"z", "0"}, {"a", "0"}, {"m", "0"}}, {5000, 0, 0}},
      {"thirds of a cent over many parts", 2, {{"c", "1"}, {"b", "1"}, {"a", "1"}}, {0, 1, 1}},
      {"weights as decimals", 1000, {{"a", "0.1"}, {"b", "0.2"}, {"c", "0.3"}}, {167, 333, 500}},
      {"millisecond weights of a long month", 999999, {{"a", "3600000"}, {"b", "1"}, {"c", "7199999"}},
       {333333, 0, 666666}},
      {"zero cents give zero shares", 0, {{"a", "1"}, {"b", "3"}}, {0, 0}},
      {"one part takes everything", 12345, {{"a", "0.0001"}}, {12345}},
      // Fractions of 2/3 each, kept to 27, 26 and 26 decimals by the 28
      // digits: the two longer quotients' remainders round up past the first.
      {"remainders rounded apart by the quotients' digits", 100, {{"a", "1"}, {"b", "4"}, {"c", "10"}},
       {6, 27, 67}},
      {"equal remainders of equal quotients: the smaller id", 200, {{"c", "1"}, {"a", "1"}, {"b", "1"}},
       {66, 67, 67}},
      {"a zero weight among others takes nothing", 1000, {{"a", "0"}, {"b", "1"}, {"c", "2"}}, {0, 333, 667}},
      {"huge amount", 9223372036854775807, {{"a", "1"}, {"b", "1"}, {"c", "1"}},
       {3074457345618258603, 3074457345618258602, 3074457345618258602}},
      {"huge weights", 100, {{"a", "999999999999999999999999"}, {"b", "1"}}, {100, 0}},
      {"weights past 28 digits", 7, {{"a", "99999999999999999999999999999"}, {"b", "3"}}, {7, 0}},
      {"quotients far below a cent", 1, {{"b", "1"}, {"a", "1"}, {"c", "999999999999999"}}, {0, 0, 1}},
  };
  for (const ShareCase& c : cases) {
    std::vector<Line> lines(c.parts.size());
    std::vector<std::pair<Line*, PyDecimal>> parts;
    for (std::size_t n = 0; n < c.parts.size(); ++n) {
      lines[n].idEntry = c.parts[n].first;
      parts.emplace_back(&lines[n], *PyDecimal::fromText(c.parts[n].second));
    }
    for (const auto& shared : {share(c.cents, parts), decimalShare(c.cents, parts)}) {
      ASSERT_EQ(shared.size(), c.shares.size()) << c.name;
      for (std::size_t n = 0; n < shared.size(); ++n) {
        EXPECT_EQ(shared[n].first, &lines[n]) << c.name;
        EXPECT_EQ(shared[n].second, c.shares[n]) << c.name << " part " << n;
      }
    }
  }
  EXPECT_TRUE(share(100, {}).empty());
}

// Rounds of up to seven parts whose weights weightOf(random) draws, over
// amounts of every size: share must give what the decimals give.
template <typename WeightOf>
void expectSharesAsDecimals(std::uint64_t seed, WeightOf weightOf) {
  std::mt19937_64 random(seed);
  const std::int64_t amounts[] = {0, 1, 2, 99, 100, 12345, 999999, 123456789012, 9223372036854775807};
  const char ids[] = "aAbBc";
  for (int round = 0; round < 2000; ++round) {
    const std::size_t count = 1 + random() % 7;
    std::vector<Line> lines(count);
    std::vector<std::pair<Line*, PyDecimal>> parts;
    for (std::size_t n = 0; n < count; ++n) {
      lines[n].idEntry = std::string_view(&ids[random() % 5], 1);
      parts.emplace_back(&lines[n], weightOf(random));
    }
    const std::int64_t cents =
        random() % 3 == 0 ? amounts[random() % std::size(amounts)] : static_cast<std::int64_t>(random() % 100000000);
    const auto expected = decimalShare(cents, parts);
    const auto shared = share(cents, parts);
    ASSERT_EQ(shared, expected) << "round " << round << ", " << cents << " cents";
  }
}

// share works in integers where it can; it must give what the decimals give
// for any amount and weights, across the sizes where its steps stop fitting.
TEST(ReportRowsShare, IntegersAgreeWithTheDecimals) {
  const std::uint64_t weightSizes[] = {1, 3, 10, 3600000, 2678400000, 1000000000000000000};
  expectSharesAsDecimals(20241, [&](std::mt19937_64& random) {
    const std::uint64_t size = weightSizes[random() % std::size(weightSizes)];
    // A quarter of the weights are zero, and equal weights come often.
    const std::uint64_t weight = random() % 4 == 0 ? 0 : random() % 3 == 0 ? size : 1 + random() % size;
    PyDecimal value(static_cast<std::int64_t>(weight));
    // Now and then a weight wider than 64 bits.
    if (random() % 20 == 0) value = value * PyDecimal(1000000000);
    return value;
  });
}

// Dollar weights have decimals, each its own count of them: scaled to whole
// numbers they must share as the decimals do, ties and digits alike.
TEST(ReportRowsShare, DecimalWeightsAgreeWithTheDecimals) {
  const std::uint64_t coefficients[] = {1, 7, 123456, 999999999, 4000000000000};
  expectSharesAsDecimals(20242, [&](std::mt19937_64& random) {
    const std::uint64_t size = coefficients[random() % std::size(coefficients)];
    const std::uint64_t coefficient = random() % 5 == 0 ? 0 : random() % 3 == 0 ? size : 1 + random() % size;
    // Exponents from 10^-30 to 10^2: some scale past 28 digits.
    const auto exponent = static_cast<std::int64_t>(random() % 33) - 30;
    return PyDecimal(false, BigUInt(coefficient), exponent);
  });
}

TEST(ReportRowsLine, WritesEveryKeyInOrder) {
  Entry entry;
  entry.id = "e1";
  entry.client = "Acme";
  entry.project = "Site";
  entry.projectKind = "billable";
  entry.task = "";
  Line line(entry, "agent", Day{2025, 6, 2});
  line.tokens = {1, 2, 3, 4};
  line.timeAmount = 1234;
  line.usageAmount = 66;
  line.amount = 1300;
  line.models = {"gpt"};
  JSONText out;
  line.write(out);
  EXPECT_EQ(JSON::written(out.take()).pythonText(std::nullopt),
            R"({"id": "agent:2025-06-02:e1", "who": "agent", "date": "2025-06-02", "started_at": null, )"
            R"("ended_at": null, "client": "Acme", "project": "Site", "project_kind": "billable", "task": null, )"
            R"("tags": [], "description": "", "provider": null, "models": ["gpt"], "thread": null, "millis": 0, )"
            R"("billed_millis": 0, "tokens": {"input": 1, "cached": 2, "cache_write": 3, "output": 4}, )"
            R"("api_usd": null, "tokens_without_api_price": 0, "agent_mode": null, "rate": null, )"
            R"("time_amount": "12.34", "usage_amount": "0.66", "amount": "13.00", "reimbursable": false})");
}

// Lines keep their id's parts; they must order as the written ids do.
TEST(ReportRowsLine, IdsOrderAsTheirText) {
  struct Named {
    std::string_view who;
    Day day;
    std::optional<std::string> entry;
    std::string id;
  };
  const Named lines[] = {
      {"agent", Day{2025, 6, 2}, "b", "agent:2025-06-02:b"},
      {"agent", Day{2025, 6, 10}, "a", "agent:2025-06-10:a"},
      {"agent", Day{987, 1, 5}, "z", "agent:0987-01-05:z"},
      {"agent", Day{2025, 6, 2}, "B", "agent:2025-06-02:B"},
      {"agent", Day{2025, 6, 2}, "\u00e9", "agent:2025-06-02:\u00e9"},
      {"expense", Day{2025, 6, 2}, "m", "expense:m"},
      {"expense", Day{2020, 1, 1}, "n", "expense:n"},
      {"you", Day{2025, 6, 2}, "a", "you:2025-06-02:a"},
      {"you", Day{2025, 6, 2}, std::nullopt, ""},
  };
  for (const Named& a : lines) {
    Line first;
    first.who = a.who;
    first.day = a.day;
    if (a.entry) first.idEntry = *a.entry;
    for (const Named& b : lines) {
      Line second;
      second.who = b.who;
      second.day = b.day;
      if (b.entry) second.idEntry = *b.entry;
      EXPECT_EQ(idBefore(first, second), a.id < b.id) << a.id << " < " << b.id;
    }
  }
  Line expense(Entry{}, "expense", Day{2025, 6, 2});
  expense.idEntry = "x\"1";
  JSONText out;
  expense.write(out);
  EXPECT_EQ(JSON::parse(out.take())["id"], "expense:x\"1");
}

TEST(ReportRowsGrouping, GroupsInFirstSeenOrderKeepingItemOrder) {
  using Strings = Grouping<std::string, std::hash<std::string>, int>;
  Strings grouping(2);
  const std::pair<std::string, int> added[] = {{"b", 0}, {"a", 1}, {"b", 2}, {"c", 3}, {"a", 4}, {"b", 5}};
  std::vector<std::size_t> numbers;
  for (const auto& [key, item] : added) numbers.push_back(grouping.add(key, item));
  EXPECT_EQ(numbers, (std::vector<std::size_t>{0, 1, 0, 2, 1, 0}));
  auto laid = grouping.lay();
  ASSERT_EQ(grouping.count(), 3u);
  const std::vector<std::vector<int>> expected{{0, 2, 5}, {1, 4}, {3}};
  const std::string keys[] = {"b", "a", "c"};
  for (std::size_t n = 0; n < expected.size(); ++n) {
    EXPECT_EQ(grouping.key(n), keys[n]) << n;
    const auto group = laid.group(n);
    EXPECT_EQ(std::vector<int>(group.begin(), group.end()), expected[n]) << n;
  }
  EXPECT_TRUE(Strings(0).lay().items.empty());
}

TEST(ReportRowsLine, BillableNeedsTheExactKindAndAProject) {
  const auto test = [](std::optional<std::string> kind, std::optional<std::string> project) {
    Entry entry;
    entry.projectKind = std::move(kind);
    entry.project = std::move(project);
    return Billing::billable(entry);
  };
  EXPECT_TRUE(test("billable", "Site"));
  EXPECT_FALSE(test("Billable", "Site"));
  EXPECT_FALSE(test("internal", "Site"));
  EXPECT_FALSE(test("billable", ""));
  EXPECT_FALSE(test("billable", std::nullopt));
}

TEST(ReportRowsDescription, FolderNamesAndAgentDescriptions) {
  EXPECT_EQ(folderName("/Users/me/site/"), "site");
  EXPECT_EQ(folderName("site"), "site");
  EXPECT_EQ(folderName("/"), "");
  EXPECT_EQ(folderName("///"), "");
  EXPECT_EQ(folderName("a//b//"), "b");
  EXPECT_EQ(folderName(""), "");

  struct Case {
    std::optional<std::string> task, branch, folder, project;
    std::string description;
  };
  const Case cases[] = {
      {"T-1", "feature/login", "/Users/me/site", "Site", "T-1"},
      {"", "feature/login", "/Users/me/site", std::nullopt, "feature/login"},
      {std::nullopt, "main", "/Users/me/site", std::nullopt, "site"},
      {std::nullopt, " HEAD\n", "/Users/me/site", std::nullopt, "site"},
      {std::nullopt, "Develop", "/Users/me/site", std::nullopt, "site"},
      {std::nullopt, "main", "/Users/me/site", "Site", ""},
      {std::nullopt, std::nullopt, "/", std::nullopt, ""},
      {std::nullopt, "", "", std::nullopt, ""},
      {std::nullopt, "mainline", std::nullopt, "Site", "mainline"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(agentDescription(c.task, c.branch, c.folder, c.project), c.description)
        << c.branch.value_or("-") << " " << c.folder.value_or("-");
  }
}

// Plain ASCII branches are judged without the Unicode tables; they must
// come out as trimming and lower-casing by those tables would have them.
TEST(ReportRowsDescription, GenericBranchesWhateverTheirCharacters) {
  const std::pair<std::string_view, bool> cases[] = {
      {"main", true},          {"MAIN", true},          {" HEAD\n", true},       {"\t\v\fDevelop\r", true},
      {"trunk  ", true},       {"dev", true},           {"master", true},        {"mainline", false},
      {"ma in", false},        {"\x1cmain", false},     {"main\x1f", false},     {"", false},
      {"  ", false},           {"developer", false},    {"feature/main", false}, {"\u00a0main\u2003", true},
      {"\u0085Trunk", true},   {"M\u0130AIN", false},   {"\uff4d\uff41\uff49\uff4e", false},
  };
  for (const auto& [branch, generic] : cases) {
    const std::string tabled = unicode::lowercased(unicode::trimmed(branch));
    const bool byTables = std::find(genericBranches.begin(), genericBranches.end(), tabled) != genericBranches.end();
    EXPECT_EQ(isGenericBranch(branch), generic) << branch;
    EXPECT_EQ(byTables, generic) << branch;
  }
}

TEST(ReportRowsPieces, CutAtLocalMidnightsIncludingClockChanges) {
  const TimeZone berlin = Values::zone("Europe/Berlin");
  const auto at = [&](const char* text) { return *Values::parseAt(text, berlin); };
  // One for all the spans, which keeps the day met last.
  LocalDays days(berlin);
  const auto written = [&](std::int64_t start, std::int64_t end) {
    std::string text;
    for (const Piece& piece : pieces(start, end, days)) {
      text += piece.day.iso() + " " + std::to_string((piece.end - piece.start) / 60000) + "m; ";
    }
    return text;
  };
  EXPECT_EQ(written(at("2025-06-02T23:50"), at("2025-06-03T00:20")), "2025-06-02 10m; 2025-06-03 20m; ");
  EXPECT_EQ(written(at("2025-06-02T22:00"), at("2025-06-04T02:00")),
            "2025-06-02 120m; 2025-06-03 1440m; 2025-06-04 120m; ");
  // The spring change makes 30 March a day of 23 hours.
  EXPECT_EQ(written(at("2025-03-29T23:00"), at("2025-03-31T01:00")),
            "2025-03-29 60m; 2025-03-30 1380m; 2025-03-31 60m; ");
  EXPECT_EQ(written(at("2025-06-02T09:00"), at("2025-06-02T09:00")), "2025-06-02 0m; ");
  EXPECT_EQ(written(at("2025-06-02T23:00"), at("2025-06-03T00:00")), "2025-06-02 60m; ");
}

// The days kept from instant to instant are the zone's, forward and back,
// over clock changes that skip or repeat an hour, and over one that repeats
// an hour across midnight (Asunción, March 2024: midnight back to 23:00).
TEST(ReportRowsPieces, LocalDaysAreTheZonesWhateverTheOrder) {
  const std::pair<const char*, const char*> stretches[] = {
      {"Europe/Berlin", "2025-03-29T00:00"}, {"Europe/Berlin", "2025-10-25T00:00"},
      {"America/Asuncion", "2024-03-22T00:00"}, {"Australia/Lord_Howe", "2025-04-05T00:00"}, {"UTC", "2025-06-01T00:00"}};
  for (const auto& [name, from] : stretches) {
    const TimeZone zone = Values::zone(name);
    const std::int64_t start = *Values::parseAt(from, zone);
    std::vector<std::int64_t> instants;
    // Every quarter of an hour and a second before each, over three days, then back again.
    for (std::int64_t at = start; at < start + 3 * 86400000; at += 900000) {
      instants.push_back(at - 1000);
      instants.push_back(at);
    }
    instants.insert(instants.end(), instants.rbegin(), instants.rend());
    LocalDays days(zone);
    for (const std::int64_t at : instants) {
      const Day day = Day::local(at, zone);
      ASSERT_EQ(days.of(at), day) << name << " " << at;
      ASSERT_EQ(days.after(day), day.adding(1).midnight(zone)) << name << " " << at;
      ASSERT_EQ(days.after(day.adding(1)), day.adding(2).midnight(zone)) << name << " " << at;
    }
  }
}

}  // namespace
}  // namespace pendrel::ReportRows
