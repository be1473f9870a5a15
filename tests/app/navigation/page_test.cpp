#include "app/navigation/page.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "app/navigation/billing_scope.h"
#include "app/navigation/project_tab.h"

namespace pendrel {
namespace {

TEST(Page, TitlesAreFixedOrTheName) {
  const std::pair<Page, std::string> cases[] = {
      {Page::timeline(), "Timeline"}, {Page::diary(), "Diary"},       {Page::review(), "Review"},
      {Page::reports(), "Reports"},   {Page::overview(), "Overview"}, {Page::clients(), "Clients"},
      {Page::projects(), "Projects"}, {Page::project("Website"), "Website"}, {Page::client("Acme"), "Acme"},
  };
  for (const auto& [page, title] : cases) EXPECT_EQ(page.title(), title);
}

TEST(Page, EqualityLooksAtTheCaseBeforeTheTitle) {
  EXPECT_NE(Page::project("Overview"), Page::overview());
  EXPECT_NE(Page::project("Acme"), Page::client("Acme"));
  EXPECT_EQ(Page::client("Acme"), Page::client("Acme"));
  EXPECT_NE(Page::client("Acme"), Page::client("acme"));
}

TEST(Page, CanonicallyEquivalentNamesAreEqualAndHashAlike) {
  const Page composed = Page::project("Caf\u00E9");
  const Page decomposed = Page::project("Cafe\u0301");
  EXPECT_EQ(composed, decomposed);
  EXPECT_EQ(PageHash{}(composed), PageHash{}(decomposed));
  std::unordered_set<Page, PageHash> pages = {composed, Page::client("Caf\u00E9"), Page::overview()};
  EXPECT_TRUE(pages.contains(decomposed));
  EXPECT_EQ(pages.size(), 3u);
}

TEST(ProjectTab, RawValuesAreExact) {
  EXPECT_EQ(rawValue(ProjectTab::activity), "Activity");
  EXPECT_EQ(rawValue(ProjectTab::settings), "Settings");
  EXPECT_EQ(projectTab("Activity"), ProjectTab::activity);
  EXPECT_EQ(projectTab("Settings"), ProjectTab::settings);
  EXPECT_EQ(projectTab("activity"), std::nullopt);
  EXPECT_EQ(projectTab(""), std::nullopt);
  EXPECT_EQ(allProjectTabs[0], ProjectTab::activity);
}

}  // namespace
}  // namespace pendrel
