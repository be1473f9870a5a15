// The tray panel's detail lines in en_US: blocks, plan limits and usage windows.
#include "app/ui/menubar/core/quick_view_texts.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

const DateTexts texts("en_US", *TimeZone::named("UTC"));
// 2024-01-01 09:15 UTC.
constexpr double nineFifteen = 1704100500000.0;

TEST(QuickViewTexts, BlockDetail) {
  FocusRow row;
  row.startedAt = nineFifteen;
  EXPECT_EQ(QuickView::blockDetail(row, texts), "Unassigned \u00B7 since 9:15\u202FAM");
  row.project = "Client work";
  EXPECT_EQ(QuickView::blockDetail(row, texts), "Client work \u00B7 since 9:15\u202FAM");
  row.project.reset();
  row.client = "Acme";
  row.tag = "design";
  EXPECT_EQ(QuickView::blockDetail(row, texts), "Acme \u00B7 Project unassigned \u00B7 design \u00B7 since 9:15\u202FAM");
  row.ignored = true;
  EXPECT_EQ(QuickView::blockDetail(row, texts), "Ignored \u00B7 since 9:15\u202FAM");
}

TEST(QuickViewTexts, PlanLimits) {
  PlanLimit limit{"codex", "pro max", {}};
  EXPECT_EQ(QuickView::planTitle(limit), "Codex Pro Max");
  limit.planType = "TEAM";
  EXPECT_EQ(QuickView::planTitle(limit), "Codex Team");
  limit.planType.reset();
  EXPECT_EQ(QuickView::planTitle(limit), "Codex");
  EXPECT_EQ(QuickView::planHelp(limit), "Plan usage as Codex reported it on its last request.");

  limit.windows = {{"five", 300, 37.2, {}}, {"weekly", 10080, 12, {}}, {"ninety", 90, 49.5, {}},
                   {"short", 45, 0.4, {}},  {"plain", {}, 100, {}},    {"long", 10079, 1, {}}};
  EXPECT_EQ(QuickView::planWindows(limit),
            "37% of 5h \u00B7 12% of week \u00B7 50% of 1h \u00B7 0% of short \u00B7 100% of plain \u00B7 1% of 167h");
  limit.windows = {{"bad", 300, std::numeric_limits<double>::quiet_NaN(), {}}, {"good", 300, -0.5, {}}};
  EXPECT_EQ(QuickView::planWindows(limit), "-1% of 5h");
}

TEST(QuickViewTexts, WindowDetailInDollarsOrTokens) {
  UsageWindow window{.provider = "codex", .end = 1704121200000.0, .apiValueUsd = "4.12"};
  EXPECT_EQ(QuickView::windowDetail(window, texts), "Resets about 3:00\u202FPM \u00B7 $4.12 API value");
  window.burnRate = UsageWindow::BurnRate{12400, "1.03"};
  window.projection = UsageWindow::Projection{3100000, "9.80"};
  EXPECT_EQ(QuickView::windowDetail(window, texts),
            "Resets about 3:00\u202FPM \u00B7 $4.12 API value \u00B7 $1.03/h \u00B7 on pace for $9.80");
  window.tokensWithoutApiPrice = 1;
  EXPECT_EQ(QuickView::windowDetail(window, texts), "Resets about 3:00\u202FPM \u00B7 12.4K/min \u00B7 on pace for 3.1M");
  window.burnRate.reset();
  window.projection.reset();
  EXPECT_EQ(QuickView::windowDetail(window, texts), "Resets about 3:00\u202FPM");
}

TEST(QuickViewTexts, MoreProjects) {
  EXPECT_EQ(QuickView::moreProjects(8), "");
  EXPECT_EQ(QuickView::moreProjects(9), "1 more in Quillfen");
  EXPECT_EQ(QuickView::moreProjects(12), "4 more in Quillfen");
}

}  // namespace
}  // namespace pendrel
