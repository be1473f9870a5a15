// Report periods: the presets counted from today in the ledger's zone, custom days, and the stored one-key form.
#include "app/ui/reports/core/report_range.h"

#include <gtest/gtest.h>

#include "app/model/core/decoding.h"
#include "app/ui/kit/core/report_calendar.h"

namespace pendrel {
namespace {

using Kind = ReportRange::Kind;

std::int64_t noonUtc(std::string_view day) { return *ReportCalendar::date(day); }

TEST(ReportRange, BoundsOfEachCase) {
  struct Case {
    ReportRange range;
    std::string today;
    DayBounds expected;
  };
  const Case cases[] = {
      {{Kind::thisMonth}, "2024-12-15", {"2024-12-01", "2025-01-01"}},
      {{Kind::lastMonth}, "2025-01-15", {"2024-12-01", "2025-01-01"}},
      {{Kind::lastMonth}, "2024-03-31", {"2024-02-01", "2024-03-01"}},
      {{Kind::thisWeek}, "2024-03-10", {"2024-03-04", "2024-03-11"}},
      {{Kind::thisWeek}, "2024-03-04", {"2024-03-04", "2024-03-11"}},
      {{Kind::lastWeek}, "2024-03-04", {"2024-02-26", "2024-03-04"}},
      {{Kind::lastWeek}, "2024-01-03", {"2023-12-25", "2024-01-01"}},
      {ReportRange::custom("2024-02-10", "2024-02-29"), "2024-06-01", {"2024-02-10", "2024-03-01"}},
      {ReportRange::custom("2024-2-10", "2024-2-29"), "2024-06-01", {"2024-2-10", "2024-03-01"}},
      {ReportRange::custom("start", "soon"), "2024-06-01", {"start", "soon"}},
  };
  for (const Case& item : cases) EXPECT_EQ(item.range.bounds("UTC", noonUtc(item.today)), item.expected) << item.today;
}

TEST(ReportRange, TodayIsTheLedgersDay) {
  const std::int64_t lateOnMarch31 = 1'711'927'800'000;  // 23:30 UTC
  EXPECT_EQ(ReportRange{Kind::thisMonth}.bounds("Europe/Rome", lateOnMarch31), (DayBounds{"2024-04-01", "2024-05-01"}));
  EXPECT_EQ(ReportRange{Kind::thisMonth}.bounds("UTC", lateOnMarch31), (DayBounds{"2024-03-01", "2024-04-01"}));
  EXPECT_EQ(ReportRange{Kind::thisMonth}.bounds("Mars/Olympus", lateOnMarch31), (DayBounds{"2024-03-01", "2024-04-01"}));
  EXPECT_EQ(ReportRange{Kind::thisMonth}.bounds("", lateOnMarch31), (DayBounds{"2024-03-01", "2024-04-01"}));
}

TEST(ReportRange, EqualityByCaseAndCustomDays) {
  EXPECT_EQ(ReportRange{}, ReportRange{Kind::lastMonth});
  ReportRange stray(Kind::thisWeek);
  stray.start = "x";
  EXPECT_EQ(stray, ReportRange{Kind::thisWeek});
  EXPECT_NE(ReportRange::custom("2024-01-01", "2024-01-02"), ReportRange::custom("2024-1-1", "2024-01-02"));
  EXPECT_EQ(ReportRange::custom("a", "b"), ReportRange::custom("a", "b"));
}

TEST(ReportRange, StoredFormRoundTrips) {
  EXPECT_EQ(ReportRange{Kind::thisWeek}.toJSON().compactText(), R"({"thisWeek":{}})");
  EXPECT_EQ(ReportRange::custom("2024-2-1", "x").toJSON().compactText(), R"({"custom":{"start":"2024-2-1","end":"x"}})");
  for (const ReportRange& range : {ReportRange{Kind::thisMonth}, ReportRange{Kind::lastMonth}, ReportRange{Kind::thisWeek},
                                   ReportRange{Kind::lastWeek}, ReportRange::custom("2024-02-10", "2024-02-29")}) {
    EXPECT_EQ(ReportRange::fromJSON(range.toJSON()), range);
  }
}

TEST(ReportRange, StoredFormNeedsExactlyOneCaseKey) {
  EXPECT_EQ(ReportRange::fromJSON(JSON::parse(R"({"thisWeek":{},"x":1})")), ReportRange{Kind::thisWeek});
  EXPECT_EQ(ReportRange::fromJSON(JSON::parse(R"({"custom":{"start":"a","end":"b","z":0}})")), ReportRange::custom("a", "b"));
  for (const char* text : {R"({"thisMonth":{},"lastMonth":{}})", R"({})", R"({"ThisMonth":{}})", R"({"x":{}})"}) {
    try {
      ReportRange::fromJSON(JSON::parse(text));
      ADD_FAILURE() << text;
    } catch (const DecodingError& error) {
      EXPECT_STREQ(error.what(), "Invalid number of keys found, expected one.") << text;
    }
  }
  for (const char* text : {R"({"thisMonth":1})", R"({"custom":{"start":"a"}})", R"({"custom":{"start":"a","end":2}})",
                           R"([])", R"("thisMonth")"}) {
    EXPECT_THROW(ReportRange::fromJSON(JSON::parse(text)), DecodingError) << text;
  }
}

}  // namespace
}  // namespace pendrel
