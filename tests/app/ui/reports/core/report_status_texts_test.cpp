// The Reports window's own texts and the preview's geometry.
#include "app/ui/reports/core/report_status_texts.h"

#include <gtest/gtest.h>

#include "app/ui/reports/core/report_choices.h"
#include "app/ui/reports/core/report_preview_geometry.h"
#include "core/engine/base/decimal.h"

namespace pendrel {
namespace {

ReportDocument document() {
  ReportDocument made;
  made.header.currency = "USD";
  made.header.timezone = "UTC";
  return made;
}

TEST(ReportStatusTexts, SubtitleNamesTheClientAndThePeriodInEnglish) {
  EXPECT_EQ(ReportStatusTexts::subtitle("", "2024-02-01", "2024-02-29"), "");
  EXPECT_EQ(ReportStatusTexts::subtitle("Acme", "2024-02-01", "2024-02-29"), "Acme \u00B7 Feb 1, 2024 \u2013 Feb 29, 2024");
  EXPECT_EQ(ReportStatusTexts::subtitle("Acme", "2024-02-01", "2024-02-01"), "Acme \u00B7 Feb 1, 2024");
}

TEST(ReportStatusTexts, FiguresAreAbsentWithoutHoursOrTotal) {
  ReportDocument made = document();
  EXPECT_EQ(ReportStatusTexts::hoursText(made), std::nullopt);
  EXPECT_EQ(ReportStatusTexts::amountText(made), std::nullopt);
  made.youHours = ReportShownHours{*PyDecimal::fromText("1.5"), 90};
  made.summary.push_back(ReportSummaryItems::Total{*PyDecimal::fromText("1234.5")});
  made.options.language = ReportLanguage::de;
  EXPECT_EQ(ReportStatusTexts::hoursText(made), "1.50 h");
  // English money in the document's currency, whatever the report's language.
  EXPECT_EQ(ReportStatusTexts::amountText(made), "$1,234.50");
  made.options.hoursFormat = ReportHoursFormat::clock;
  EXPECT_EQ(ReportStatusTexts::hoursText(made), "1h 30m");
}

TEST(ReportStatusTexts, WarningTextsFollowTheDocumentsOrder) {
  ReportDocument made = document();
  made.warnings = {ReportWarnings::NeedsExchangeRate{}, ReportWarnings::TokensWithoutPrice{12345},
                   ReportWarnings::MissingHumanRate{}};
  const auto texts = ReportStatusTexts::warningTexts(made, [](std::int64_t count) { return "<" + std::to_string(count) + ">"; });
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Agent usage shows no amount because no USD exchange rate is set. Set one in Settings \u2192 AI costs.",
                       "<12345> tokens have no API price, so the API value leaves them out.",
                       "Some billable hours have no hourly rate, so they show no amount. Set a rate in the client\u2019s "
                       "billing."}));
}

TEST(ReportPreviewGeometry, PageColumnScaleAndZoom) {
  using namespace ReportPreviewGeometry;
  EXPECT_EQ(pageWidth(std::nullopt), 595);
  EXPECT_EQ(pageWidth(0.5), 595);
  EXPECT_EQ(pageWidth(612), 612);
  EXPECT_EQ(columnWidth(595, 2000), 595 * 1.6 + 8);
  EXPECT_EQ(columnWidth(595, 500), 468);
  EXPECT_EQ(columnWidth(595, 100), 120);
  EXPECT_DOUBLE_EQ(scale(468, 595), 460.0 / 603);
  EXPECT_DOUBLE_EQ(scale(120, 5000), 0.1);
  EXPECT_DOUBLE_EQ(zoom(1, 96), 0.75);
}

TEST(ReportChoices, RangeChoicesMatchTheirRanges) {
  EXPECT_EQ(ReportRangeChoices::of(ReportRange::custom("2024-01-01", "2024-01-02")), ReportRangeChoice::custom);
  EXPECT_EQ(ReportRangeChoices::of(ReportRange(ReportRange::Kind::thisWeek)), ReportRangeChoice::thisWeek);
  EXPECT_EQ(fromName<ReportRangeChoice>("lastMonth"), ReportRangeChoice::lastMonth);
  EXPECT_EQ(fromName<ReportRangeChoice>("LastMonth"), std::nullopt);
  ASSERT_EQ(ReportChoices::ranges().size(), 2u);
  EXPECT_EQ(ReportChoices::ranges()[0].size(), 4u);
  EXPECT_EQ(ReportChoices::ranges()[1].front().second, "Custom");
  EXPECT_EQ(ReportChoices::title(ReportOptionalColumn::aiCost), "AI cost");
}

}  // namespace
}  // namespace pendrel
