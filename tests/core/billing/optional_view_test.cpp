// Tests for the one-view-wide optional text view against std::optional.
#include "core/billing/optional_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pendrel {
namespace {

using Plain = std::optional<std::string_view>;

TEST(OptionalView, ReadsAndComparesAsAStdOptional) {
  const std::string owned = "billable";
  // A default view points nowhere, yet std::optional holds it as an empty text.
  const std::vector<Plain> cases{std::nullopt, std::string_view(), "", "billable", std::string_view(owned), "b"};
  for (const Plain& plain : cases) {
    const OptionalView compact = plain;
    SCOPED_TRACE(plain ? "'" + std::string(*plain) + "'" : "absent");
    EXPECT_EQ(compact.has_value(), plain.has_value());
    EXPECT_EQ(static_cast<bool>(compact), static_cast<bool>(plain));
    EXPECT_EQ(compact.value_or("none"), plain.value_or("none"));
    EXPECT_EQ(Plain(compact), plain);
    EXPECT_EQ(compact == std::nullopt, plain == std::nullopt);
    EXPECT_EQ(compact == "billable", plain == "billable");
    EXPECT_EQ(compact == owned, plain == owned);
    EXPECT_EQ(compact == std::string_view(), plain == std::string_view());
    if (plain) {
      EXPECT_EQ(*compact, *plain);
      EXPECT_EQ(compact->size(), plain->size());
    }
    for (const Plain& other : cases) {
      EXPECT_EQ(compact == OptionalView(other), plain == other);
      EXPECT_EQ(compact == other, plain == other);
    }
  }
}

TEST(OptionalView, ViewsTheTextItWasMadeFrom) {
  const std::string id = "codex:1";
  const OptionalView view = id;
  EXPECT_EQ(view->data(), id.data());
  EXPECT_EQ(OptionalView(std::string()).has_value(), true);
  EXPECT_EQ(OptionalView(std::nullopt).has_value(), false);
}

}  // namespace
}  // namespace pendrel
