// Period titles in the shown or the system's zone, the custom start range, and the header subtitles.
#include "app/navigation/period_texts.h"

#include <gtest/gtest.h>

#include "tests/support/scoped_variable.h"

namespace pendrel::PeriodTexts {
namespace {

// 2025-02-14 12:00 UTC; 2025-03-31 23:30 UTC is already April in Auckland.
constexpr std::int64_t february = 1739534400000;
constexpr std::int64_t endOfMarch = 1743463800000;

Snapshot ledger(std::string zone = "UTC") {
  Snapshot shown;
  shown.start = "2025-03-01";
  shown.endExclusive = "2025-04-01";
  shown.timezone = std::move(zone);
  shown.projects = {{.name = "Site", .client = "Acme", .kind = "billable"},
                    {.name = "Site", .kind = "internal"},
                    {.name = "Notes", .kind = "personal"}};
  for (int i = 0; i < 1003; ++i) shown.activity.push_back({.provider = "codex"});
  shown.activity.push_back({.provider = "codex", .project = "Site"});
  return shown;
}

TEST(PeriodTexts, TitlesInTheShownOrTheSystemZone) {
  const test::ScopedVariable system("TZ", "Pacific/Auckland");
  const Snapshot utc = ledger();
  const Period quarter(Period::Kind::quarter);
  EXPECT_EQ(periodTitle(quarter, &utc, february), "Current quarter (Q1)");
  EXPECT_EQ(periodTitle(quarter, &utc, endOfMarch), "Current quarter (Q1)");
  EXPECT_EQ(periodTitle(quarter, nullptr, endOfMarch), "Current quarter (Q2)");
  EXPECT_EQ(periodTitle(Period(Period::Kind::lastWeek), nullptr, february), "Last week");
  EXPECT_EQ(periodTitle(Period::custom({2025, 1, 1}, {2025, 1, 2}), &utc, february), "Custom range");
  EXPECT_EQ(zone(nullptr), "Pacific/Auckland");
}

TEST(PeriodTexts, CustomStartsFromTheLastCustomPeriodElseTheSelected) {
  const test::ScopedVariable system("TZ", "Pacific/Auckland");
  const Snapshot utc = ledger();
  const Period last = Period::custom({2025, 1, 6}, {2025, 1, 8});
  const Period month(Period::Kind::month);
  EXPECT_EQ(customStart(last, month, &utc, endOfMarch), (LedgerRange{"2025-01-06", "2025-01-09", "UTC"}));
  EXPECT_EQ(customStart(std::nullopt, month, &utc, endOfMarch), (LedgerRange{"2025-03-01", "2025-04-01", "UTC"}));
  EXPECT_EQ(customStart(std::nullopt, month, nullptr, endOfMarch),
            (LedgerRange{"2025-04-01", "2025-05-01", "Pacific/Auckland"}));
}

TEST(PeriodTexts, Subtitles) {
  const Snapshot shown = ledger();
  const std::string dates = shown.dateLabel();
  const struct {
    std::optional<Page> page;
    const Snapshot* shown;
    std::string subtitle;
    std::string header;
  } cases[] = {
      {std::nullopt, &shown, dates, "This month · " + dates},
      {Page::overview(), &shown, dates, "This month · " + dates},
      {Page::overview(), nullptr, "", "This month · "},
      {Page::project("Site"), &shown, "Acme · Client work · " + dates, "Acme · Client work · " + dates},
      {Page::project("Notes"), &shown, "Personal · " + dates, "Personal · " + dates},
      {Page::project("Gone"), &shown, dates, dates},
      {Page::project("Site"), nullptr, "", ""},
      {Page::review(), &shown, "1,003 unassigned · " + dates, "1,003 unassigned · " + dates},
      {Page::reports(), &shown, "Acme · March", "Acme · March"},
      {Page::timeline(), &shown, "", ""},
      {Page::diary(), &shown, "", ""},
      {Page::clients(), &shown, dates, dates},
      {Page::projects(), &shown, dates, dates},
      {Page::client("Acme"), &shown, dates, dates},
  };
  for (const auto& test : cases) {
    const std::string label = test.page ? test.page->title() : "no page";
    EXPECT_EQ(subtitle(test.page, test.shown, "Acme · March", "en_US"), test.subtitle) << label;
    EXPECT_EQ(headerSubtitle(Period(Period::Kind::month), test.page, test.shown, "Acme · March", "en_US", february),
              test.header)
        << label;
  }
  EXPECT_EQ(subtitle(Page::review(), &shown, "", "de_DE"), "1.003 unassigned · " + dates);
}

}  // namespace
}  // namespace pendrel::PeriodTexts
