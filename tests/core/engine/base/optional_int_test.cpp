// Tests for the packed optional integer against std::optional.
#include "core/engine/base/optional_int.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace pendrel {
namespace {

using Plain = std::optional<std::int64_t>;

constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();

const std::vector<Plain> cases{std::nullopt, 0, -1, 1, least, least + 1, most, 1735689600000};

TEST(OptionalInt, ReadsAsAStdOptional) {
  for (const Plain& plain : cases) {
    const OptionalInt compact = plain;
    SCOPED_TRACE(plain ? std::to_string(*plain) : "absent");
    EXPECT_EQ(compact.has_value(), plain.has_value());
    EXPECT_EQ(static_cast<bool>(compact), static_cast<bool>(plain));
    EXPECT_EQ(compact.value_or(42), plain.value_or(42));
    EXPECT_EQ(Plain(compact), plain);
    EXPECT_TRUE(compact == plain);
    EXPECT_EQ(compact == std::nullopt, plain == std::nullopt);
    EXPECT_EQ(compact > std::nullopt, plain > std::nullopt);
    if (plain) {
      EXPECT_EQ(*compact, *plain);
      EXPECT_EQ(compact.value(), *plain);
    } else {
      EXPECT_THROW(static_cast<void>(compact.value()), std::bad_optional_access);
    }
    for (const std::int64_t number : {std::int64_t{-1}, std::int64_t{0}, std::int64_t{1}, least, least + 1, most}) {
      EXPECT_EQ(compact == number, plain == number) << number;
      EXPECT_EQ(compact < number, plain < number) << number;
      EXPECT_EQ(compact > number, plain > number) << number;
    }
  }
}

TEST(OptionalInt, OrdersAndComparesAsStdOptionalsDo) {
  for (const Plain& a : cases) {
    for (const Plain& b : cases) {
      const OptionalInt x = a;
      const OptionalInt y = b;
      EXPECT_EQ(x == y, a == b);
      EXPECT_EQ(x < y, a < b);
      EXPECT_EQ(x <= y, a <= b);
      EXPECT_EQ(x == b, a == b);
    }
  }
}

TEST(OptionalInt, EveryIntegerIsHeldAndAbsentIsNoneOfThem) {
  for (const std::int64_t number : {least, std::int64_t{0}, most}) {
    EXPECT_TRUE(OptionalInt(number).has_value()) << number;
    EXPECT_NE(OptionalInt(), OptionalInt(number)) << number;
    EXPECT_FALSE(OptionalInt() == Plain(number)) << number;
    EXPECT_LT(OptionalInt(), OptionalInt(number)) << number;
  }
  OptionalInt changed = 5;
  changed.reset();
  EXPECT_FALSE(changed);
  EXPECT_EQ(changed.emplace(7), 7);
  EXPECT_EQ(changed, 7);
  changed = std::nullopt;
  EXPECT_EQ(changed, std::nullopt);
}

}  // namespace
}  // namespace pendrel
