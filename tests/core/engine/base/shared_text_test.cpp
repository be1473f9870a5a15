// Tests for the shared optional text and its pool.
#include "core/engine/base/shared_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace pendrel {
namespace {

TEST(SharedText, ReadsAsAnOptionalText) {
  const SharedText absent;
  const SharedText empty{std::string()};
  const SharedText text{std::optional<std::string>("abc")};
  EXPECT_FALSE(absent);
  EXPECT_TRUE(empty);
  EXPECT_EQ(*empty, "");
  EXPECT_EQ(text->size(), 3u);
  EXPECT_EQ(absent.value_or("none"), "none");
  EXPECT_EQ(text.value_or("none"), "abc");
  EXPECT_THROW(static_cast<void>(absent.value()), std::bad_optional_access);
  EXPECT_EQ(std::optional<std::string>(absent), std::nullopt);
  EXPECT_EQ(std::optional<std::string>(empty), std::optional<std::string>(""));
  EXPECT_EQ(text, std::optional<std::string>("abc"));
  EXPECT_NE(empty, std::nullopt);
  EXPECT_NE(absent, std::string());
  EXPECT_EQ(SharedText(std::optional<std::string>()), absent);
}

TEST(SharedText, OrdersAsOptionalTextsDo) {
  // Absent first, then bytes compared unsigned, as std::optional<std::string> orders.
  std::vector<std::optional<std::string>> plain{"b", std::nullopt, "\xc3\xa9", "", "a", "B"};
  std::vector<SharedText> shared(plain.begin(), plain.end());
  std::sort(plain.begin(), plain.end());
  std::sort(shared.begin(), shared.end());
  ASSERT_EQ(shared.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(shared[i], plain[i]) << i;
}

TEST(SharedText, CopiesShareAndOutliveEachOther) {
  SharedText kept;
  {
    SharedText first{"folder/a"};
    SharedText second = first;
    EXPECT_EQ(second.identity(), first.identity());
    kept = second;
    first = SharedText("other");
    second.reset();
    EXPECT_FALSE(second);
  }
  EXPECT_EQ(kept, "folder/a");
  kept = kept;
  EXPECT_EQ(kept, "folder/a");
  EXPECT_NE(SharedText("folder/a").identity(), kept.identity());
}

TEST(TextPool, GivesOneSharedTextPerDistinctText) {
  std::vector<SharedText> given;
  {
    TextPool pool;
    const std::string name = "claude";
    given = {pool(name), pool("codex"), pool(std::string("claude")), pool(""), pool("")};
    EXPECT_EQ(given[0].identity(), given[2].identity());
    EXPECT_NE(given[0].identity(), given[1].identity());
    EXPECT_EQ(given[3].identity(), given[4].identity());
  }
  // What the pool gave outlives it.
  EXPECT_EQ(given[0], "claude");
  EXPECT_EQ(given[1], "codex");
  EXPECT_EQ(given[3], "");
}

// Many texts make the pool grow; what it gave before still comes back for
// the same text, and texts that differ only late or by length stay apart.
TEST(TextPool, KeepsOneCopyPerTextAsItGrows) {
  TextPool pool;
  std::vector<SharedText> first;
  std::vector<std::string> texts;
  for (int i = 0; i < 1000; ++i) texts.push_back("/home/user/projects/folder-" + std::to_string(i));
  texts.push_back("/home/user/projects/folder-1/");
  for (const auto& text : texts) first.push_back(pool(text));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const SharedText again = pool(texts[i]);
    EXPECT_EQ(again.identity(), first[i].identity()) << texts[i];
    EXPECT_EQ(again, texts[i]);
  }
  EXPECT_NE(first[1].identity(), first.back().identity());
}

}  // namespace
}  // namespace pendrel
