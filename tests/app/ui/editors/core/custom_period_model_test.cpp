#include "app/ui/editors/core/custom_period_model.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

TEST(CustomPeriodModel, StartsFromTheFirstDayThroughTheDayBeforeTheEnd) {
  struct Case {
    const char* start;
    const char* endExclusive;
    const char* last;
  };
  const Case cases[] = {
      {"2025-03-01", "2025-04-01", "2025-03-31"},
      {"2024-12-01", "2025-01-01", "2024-12-31"},
      {"2024-02-01", "2024-03-01", "2024-02-29"},
      {"2024-02-01", "x", "x"},  // unreadable: kept as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endExclusive);
    const CustomPeriodModel model = CustomPeriodModel::starting(LedgerRange{c.start, c.endExclusive, "Europe/Berlin"});
    EXPECT_EQ(model.first, c.start);
    EXPECT_EQ(model.last, c.last);
  }
}

TEST(CustomPeriodModel, APeriodNeedsTwoReadableDaysInOrder) {
  struct Case {
    const char* first;
    const char* last;
    bool period;
  };
  const Case cases[] = {
      {"2025-03-01", "2025-03-31", true},
      {"2025-03-05", "2025-03-05", true},   // one day
      {"2025-03-06", "2025-03-05", false},  // the end before the start
      {"2025-3-1", "2025-03-05", false},
      {"2025-03-01", "2025-02-30", false},
      {"", "2025-03-05", false},
      {"2025-03-01", "x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " " << c.last);
    const std::optional<Period> period = CustomPeriodModel{c.first, c.last}.period();
    ASSERT_EQ(period.has_value(), c.period);
    if (!period) continue;
    EXPECT_EQ(period->kind, Period::Kind::custom);
    EXPECT_EQ(period->first.iso(), c.first);
    EXPECT_EQ(period->last.iso(), c.last);
  }
}

}  // namespace
}  // namespace pendrel
