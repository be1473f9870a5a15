// Retrospective periods: reading keys, labels, calendar arithmetic and the period order.
#include "core/diary/diary_period.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

using Kind = DiaryPeriod::Kind;

std::string keys(const std::vector<DiaryPeriod>& periods) {
  std::string text;
  for (const auto& period : periods) text += (text.empty() ? "" : " ") + period.key();
  return text;
}

TEST(DiaryPeriodTest, ReadsKeys) {
  const std::pair<std::string, DiaryPeriod> accepted[] = {
      {"2026-11", {Kind::month, 2026, 11}}, {"2026-03", {Kind::month, 2026, 3}},
      {"2026-Q4", {Kind::quarter, 2026, 4}}, {"2026-Q1", {Kind::quarter, 2026, 1}},
      {"2026", {Kind::year, 2026, 0}},       {"0001", {Kind::year, 1, 0}},
      // The integer reading takes a sign.
      {"+202", {Kind::year, 202, 0}},        {"2026-+3", {Kind::month, 2026, 3}},
      {"+202-Q2", {Kind::quarter, 202, 2}},  {"0202-12", {Kind::month, 202, 12}},
  };
  for (const auto& [text, period] : accepted) {
    EXPECT_EQ(DiaryPeriod::parse(text), period) << text;
  }
  const std::string rejected[] = {"2026-q4", "2026-Q0", "2026-Q5", "2026-Q10", "2026-1",  "2026-13", "2026-00",
                                  "26-11",   "2026-",   "2026-11-01", "0000",  "",        "-202",    "+-20",
                                  "2026--03", "2026-Q+", "2026-Q-1", "2026-+",  "20 6",    "2026 ",   "2026-1 ",
                                  "2026-Q４", "２０２６", "-2026"};
  for (const auto& text : rejected) {
    EXPECT_EQ(test::errorMessage([&] { DiaryPeriod::parse(text); }), DiaryPeriod::invalidMessage) << text;
  }
  for (const std::string key : {"2026-03", "2026-Q2", "2026", "0202", "0202-01", "9999-Q4"}) {
    EXPECT_EQ(DiaryPeriod::parse(key).key(), key);
  }
}

TEST(DiaryPeriodTest, CalendarArithmetic) {
  const DiaryPeriod q4{Kind::quarter, 2026, 4};
  EXPECT_EQ(q4.first().iso(), "2026-10-01");
  EXPECT_EQ(q4.end().iso(), "2027-01-01");
  EXPECT_EQ(q4.next(), (DiaryPeriod{Kind::quarter, 2027, 1}));
  EXPECT_EQ(keys(q4.parts()), "2026-10 2026-11 2026-12");
  EXPECT_EQ(q4.label(), "Q4 2026");
  const DiaryPeriod december{Kind::month, 2026, 12};
  EXPECT_EQ(december.end().iso(), "2027-01-01");
  EXPECT_EQ(december.next(), (DiaryPeriod{Kind::month, 2027, 1}));
  EXPECT_TRUE(december.parts().empty());
  EXPECT_EQ(december.label(), "Dec 2026");
  EXPECT_EQ(december.key(), "2026-12");
  const DiaryPeriod year{Kind::year, 2026, 0};
  EXPECT_EQ(year.first().iso(), "2026-01-01");
  EXPECT_EQ(year.end().iso(), "2027-01-01");
  EXPECT_EQ(year.next(), (DiaryPeriod{Kind::year, 2027, 0}));
  EXPECT_EQ(keys(year.parts()), "2026-Q1 2026-Q2 2026-Q3 2026-Q4");
  EXPECT_EQ(year.key(), "2026");
  EXPECT_EQ(year.label(), "2026");
  EXPECT_EQ(DiaryPeriod::parse("+202-03").label(), "Mar 202");
  EXPECT_EQ(DiaryPeriod::parse("0202").label(), "202");

  EXPECT_EQ(DiaryPeriod::containing(Kind::quarter, Day::parse("2026-03-31")), (DiaryPeriod{Kind::quarter, 2026, 1}));
  EXPECT_EQ(DiaryPeriod::containing(Kind::quarter, Day::parse("2026-04-01")), (DiaryPeriod{Kind::quarter, 2026, 2}));
  EXPECT_EQ(DiaryPeriod::containing(Kind::month, Day::parse("2026-04-01")), (DiaryPeriod{Kind::month, 2026, 4}));
  EXPECT_EQ(DiaryPeriod::containing(Kind::year, Day::parse("2026-07-14")), (DiaryPeriod{Kind::year, 2026, 0}));
  const DiaryPeriod february{Kind::month, 2024, 2};
  EXPECT_TRUE(february.contains(Day::parse("2024-02-01")));
  EXPECT_TRUE(february.contains(Day::parse("2024-02-29")));
  EXPECT_FALSE(february.contains(Day::parse("2024-03-01")));
  EXPECT_FALSE(february.contains(Day::parse("2024-01-31")));

  EXPECT_EQ(DiaryPeriod::kindNamed("quarter"), Kind::quarter);
  EXPECT_EQ(DiaryPeriod::kindNamed("Quarter"), std::nullopt);
  EXPECT_EQ(DiaryPeriod::rawValue(Kind::year), "year");
}

TEST(DiaryPeriodTest, OrderByEndThenKind) {
  std::vector<DiaryPeriod> periods = {DiaryPeriod::parse("2026"), DiaryPeriod::parse("2026-Q4"),
                                      DiaryPeriod::parse("2026-12"), DiaryPeriod::parse("2026-11"),
                                      DiaryPeriod::parse("2026-Q3")};
  std::sort(periods.begin(), periods.end());
  EXPECT_EQ(keys(periods), "2026-Q3 2026-11 2026-12 2026-Q4 2026");
  const DiaryPeriod march = DiaryPeriod::parse("2026-03");
  EXPECT_FALSE(march < march);
  EXPECT_TRUE(DiaryPeriod::parse("2026-03") < DiaryPeriod::parse("2026-Q1"));
  EXPECT_FALSE(DiaryPeriod::parse("2026-Q1") < DiaryPeriod::parse("2026-03"));
}

}  // namespace
}  // namespace pendrel
