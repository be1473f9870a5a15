// The back and forward stacks: what a page change records and what Back and Forward move.
#include "app/navigation/page_history.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

TEST(PageHistory, RecordsOnlyChangesFromAPageToAnother) {
  struct Case {
    const char* what;
    std::optional<Page> old;
    std::optional<Page> now;
    std::vector<Page> back;
  };
  const Case cases[] = {
      {"another page", Page::overview(), Page::clients(), {Page::overview()}},
      {"the same page", Page::clients(), Page::clients(), {}},
      {"the same project", Page::project("Site"), Page::project("Site"), {}},
      {"another project", Page::project("Site"), Page::project("App"), {Page::project("Site")}},
      {"from no page", std::nullopt, Page::clients(), {}},
      {"to no page", Page::clients(), std::nullopt, {Page::clients()}},
  };
  for (const Case& c : cases) {
    PageHistory history;
    history.forwardStack = {Page::review()};
    history.record(c.old, c.now);
    EXPECT_EQ(history.backStack, c.back) << c.what;
    // A recorded change ends the forward history; an unrecorded one keeps it.
    EXPECT_EQ(history.forwardStack.empty(), !c.back.empty()) << c.what;
  }
}

TEST(PageHistory, BackAndForwardMoveBetweenTheStacksWithoutRecording) {
  PageHistory history;
  std::optional<Page> page = Page::overview();
  const auto go = [&](Page next) {
    history.record(page, next);
    page = std::move(next);
  };
  go(Page::project("Site"));
  go(Page::clients());
  EXPECT_EQ(history.backStack, (std::vector<Page>{Page::overview(), Page::project("Site")}));

  auto target = history.back(page);
  ASSERT_EQ(target, Page::project("Site"));
  EXPECT_TRUE(history.movingInHistory);
  history.record(page, target);
  page = target;
  EXPECT_FALSE(history.movingInHistory);
  EXPECT_EQ(history.backStack, std::vector<Page>{Page::overview()});
  EXPECT_EQ(history.forwardStack, std::vector<Page>{Page::clients()});

  target = history.forward(page);
  ASSERT_EQ(target, Page::clients());
  history.record(page, target);
  page = target;
  EXPECT_EQ(history.backStack, (std::vector<Page>{Page::overview(), Page::project("Site")}));
  EXPECT_TRUE(history.forwardStack.empty());

  // Back to the project, then a page chosen elsewhere ends the forward history.
  history.record(page, history.back(page));
  page = Page::project("Site");
  go(Page::review());
  EXPECT_TRUE(history.forwardStack.empty());
  EXPECT_EQ(history.backStack, (std::vector<Page>{Page::overview(), Page::project("Site")}));
}

TEST(PageHistory, AMoveOnAnEmptyStackChangesNothing) {
  PageHistory history;
  EXPECT_EQ(history.back(Page::overview()), std::nullopt);
  EXPECT_EQ(history.forward(Page::overview()), std::nullopt);
  EXPECT_FALSE(history.movingInHistory);
  EXPECT_TRUE(history.backStack.empty());
  EXPECT_TRUE(history.forwardStack.empty());
  // Without a current page nothing goes onto the other stack.
  history.backStack = {Page::review()};
  EXPECT_EQ(history.back(std::nullopt), Page::review());
  EXPECT_TRUE(history.forwardStack.empty());
}

}  // namespace
}  // namespace pendrel
