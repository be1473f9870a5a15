// The JSON value: accessors, in-place edits, the decimal marker and structural equality.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/engine/base/json.h"

namespace pendrel {
namespace {

TEST(JSONValueTest, Equality) {
  const double nan = std::nan("");
  struct Case {
    JSON left;
    JSON right;
    bool equal;
  };
  const Case cases[] = {
      {JSON(1), JSON(1.0), true},
      {JSON(1.0), JSON(1), true},
      {JSON(1), JSON(1.5), false},
      {JSON(true), JSON(1), false},
      {JSON(false), JSON(0.0), false},
      {JSON(true), JSON(true), true},
      {JSON(true), JSON(false), false},
      {JSON(nan), JSON(nan), false},
      {JSON(nan), JSON(0), false},
      {JSON(), JSON(), true},
      {JSON(), JSON(0), false},
      {JSON(), JSON(""), false},
      {JSON("a"), JSON("a"), true},
      {JSON("a"), JSON("A"), false},
      {JSON("1"), JSON(1), false},
      {JSON(0.0), JSON(-0.0), true},
      // 2^53 + 1 converts to the double 2^53.
      {JSON(9007199254740993LL), JSON(9007199254740992.0), true},
      {JSON(9007199254740993LL), JSON(9007199254740992LL), false},
      {JSON::object({{"a", 1}, {"b", 2}}), JSON::object({{"b", 2}, {"a", 1}}), true},
      {JSON::object({{"a", 1}, {"b", 2}}), JSON::object({{"b", 2}, {"a", 1.0}}), true},
      {JSON::object({{"a", 1}, {"b", 2}}), JSON::object({{"a", 1}}), false},
      {JSON::object({{"a", 1}}), JSON::object({{"a", 1}, {"b", 2}}), false},
      {JSON::object({{"a", 1}}), JSON::object({{"b", 1}}), false},
      {JSON::object({{"a", 1}}), JSON::object({{"a", 2}}), false},
      {JSON::object({{"a", nullptr}}), JSON::object({{"b", nullptr}}), false},
      {JSON::object(), JSON::array(), false},
      {JSON::object(), JSON::object(), true},
      {JSON::array({1, 2}), JSON::array({1, 2.0}), true},
      {JSON::array({1, 2}), JSON::array({2, 1}), false},
      {JSON::array({1, 2}), JSON::array({1, 2, 3}), false},
      {JSON::array({JSON::object({{"x", JSON::array({true})}})}),
       JSON::array({JSON::object({{"x", JSON::array({true})}})}), true},
      {JSON::array({JSON::object({{"x", JSON::array({true})}})}),
       JSON::array({JSON::object({{"x", JSON::array({1})}})}), false},
      {JSON::array({nan}), JSON::array({nan}), false},
      {JSON::decimal("1.5"), JSON::decimal("1.5"), true},
      {JSON::decimal("1.5"), JSON::decimal("1.50"), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.left == c.right, c.equal)
        << c.left.pythonText(std::nullopt) << " vs " << c.right.pythonText(std::nullopt);
  }
}

// Each left pair is matched against the first right pair with its key; only the
// pair count is compared besides, so objects with repeated keys compare lopsidedly.
TEST(JSONValueTest, EqualityUsesFirstPairOfAKey) {
  const JSON repeated = JSON::object({{"a", 1}, {"a", 1}});
  const JSON distinct = JSON::object({{"a", 1}, {"b", 2}});
  EXPECT_TRUE(repeated == distinct);
  EXPECT_FALSE(distinct == repeated);
  const JSON clash = JSON::object({{"a", 1}, {"a", 2}});
  EXPECT_FALSE(clash == clash);
}

TEST(JSONValueTest, IntValue) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    JSON value;
    std::optional<std::int64_t> expected;
  };
  const Case cases[] = {
      {JSON(42), 42},
      {JSON(std::numeric_limits<long long>::min()), std::numeric_limits<long long>::min()},
      {JSON(3.0), 3},
      {JSON(-3.0), -3},
      {JSON(-0.0), 0},
      {JSON(8999999999999999.0), 8999999999999999LL},
      {JSON(-8999999999999999.0), -8999999999999999LL},
      {JSON(9000000000000000.0), std::nullopt},
      {JSON(-9000000000000000.0), std::nullopt},
      {JSON(1e300), std::nullopt},
      {JSON(1.5), std::nullopt},
      {JSON(std::nan("")), std::nullopt},
      {JSON(inf), std::nullopt},
      {JSON(true), std::nullopt},
      {JSON("7"), std::nullopt},
      {JSON(), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.intValue(), c.expected) << c.value.pythonText();
  }
}

TEST(JSONValueTest, TypedAccessorsConvertNothingElse) {
  EXPECT_EQ(JSON("s").stringValue(), "s");
  EXPECT_EQ(JSON(1).stringValue(), std::nullopt);
  EXPECT_EQ(JSON(true).boolValue(), true);
  EXPECT_EQ(JSON(false).boolValue(), false);
  EXPECT_EQ(JSON(1).boolValue(), std::nullopt);
  EXPECT_EQ(JSON("true").boolValue(), std::nullopt);
  EXPECT_EQ(JSON(2).doubleValue(), 2.0);
  EXPECT_EQ(JSON(2.5).doubleValue(), 2.5);
  EXPECT_EQ(JSON("2.5").doubleValue(), std::nullopt);
  EXPECT_EQ(JSON(true).doubleValue(), std::nullopt);
  EXPECT_TRUE(JSON().isNull());
  EXPECT_FALSE(JSON(0).isNull());
  EXPECT_EQ(JSON::array({1}).arrayValue()->size(), 1u);
  EXPECT_EQ(JSON::object().arrayValue(), nullptr);
  EXPECT_EQ(JSON::array().pairs(), nullptr);
  EXPECT_EQ(JSON(1).string(), nullptr);
}

TEST(JSONValueTest, IsTruthy) {
  struct Case {
    JSON value;
    bool truthy;
  };
  const Case cases[] = {
      {JSON(true), true},
      {JSON(false), false},
      {JSON(0), false},
      {JSON(-1), true},
      {JSON(0.0), false},
      {JSON(-0.0), false},
      {JSON(0.5), true},
      {JSON(std::nan("")), true},
      {JSON(std::numeric_limits<double>::infinity()), true},
      {JSON(""), false},
      {JSON(" "), true},
      {JSON("0"), true},
      {JSON::array(), false},
      {JSON::array({JSON()}), true},
      {JSON::object(), false},
      {JSON::object({{"a", JSON()}}), true},
      {JSON(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.isTruthy(), c.truthy) << c.value.pythonText(std::nullopt);
  }
}

TEST(JSONValueTest, Subscript) {
  const JSON doc = JSON::object({{"a", 1}, {"b", "x"}, {"a", 2}});
  EXPECT_EQ(doc["a"], JSON(1));
  EXPECT_EQ(doc["b"].stringValue(), "x");
  EXPECT_TRUE(doc["missing"].isNull());
  EXPECT_TRUE(JSON::array({1})["a"].isNull());
  EXPECT_TRUE(JSON("a")["a"].isNull());
  EXPECT_TRUE(doc["missing"]["deeper"].isNull());
}

TEST(JSONValueTest, SetReplacesInPlaceOrAppends) {
  JSON doc = JSON::object({{"a", 1}, {"b", 2}});
  doc.set("a", "new");
  doc.set("c", 3);
  EXPECT_EQ(doc.pythonText(std::nullopt), R"({"a": "new", "b": 2, "c": 3})");

  JSON list = JSON::array({1});
  list.set("a", 1);
  EXPECT_EQ(list.pythonText(std::nullopt), "[1]");
  JSON text("t");
  text.set("a", 1);
  EXPECT_EQ(text, JSON("t"));
}

TEST(JSONValueTest, AppendOnlyOnArrays) {
  JSON list = JSON::array({1});
  list.append("two");
  EXPECT_EQ(list.pythonText(std::nullopt), R"([1, "two"])");
  JSON doc = JSON::object();
  doc.append(1);
  EXPECT_EQ(doc.pythonText(std::nullopt), "{}");
}

TEST(JSONValueTest, Constructors) {
  EXPECT_EQ(JSON::optional(std::optional<std::string>("x")), JSON("x"));
  EXPECT_TRUE(JSON::optional(std::optional<std::string>()).isNull());
  const JSON number = JSON::optional(std::optional<std::int64_t>(-5));
  EXPECT_EQ(number.kind(), JSON::Kind::integer);
  EXPECT_EQ(number.intValue(), -5);
  EXPECT_TRUE(JSON::optional(std::optional<std::int64_t>()).isNull());
  EXPECT_EQ(JSON::strings({"b", "a"}).pythonText(std::nullopt), R"(["b", "a"])");
  EXPECT_EQ(JSON::strings({}).pythonText(std::nullopt), "[]");
}

// Texts and containers are owned through a pointer (none when empty): copies
// must be deep, moves must empty their source, and a value must survive
// being assigned a part of itself.
TEST(JSONValueTest, CopiesMovesAndAssignmentsFromWithin) {
  const JSON original = JSON::object(
      {{"list", JSON::array({1, "long enough to sit on the heap", JSON::object({{"k", ""}})})}, {"empty", ""}});
  JSON copy = original;
  copy.mutablePairs()->front().second.append("more");
  EXPECT_EQ(original["list"].arrayValue()->size(), 3u);
  EXPECT_EQ(copy["list"].arrayValue()->size(), 4u);

  JSON moved = std::move(copy);
  EXPECT_TRUE(copy.isNull());
  EXPECT_EQ(moved["list"].arrayValue()->size(), 4u);

  JSON self = original;
  self = self["list"];
  EXPECT_EQ(self, original["list"]);
  JSON inner = original;
  inner = std::move(inner.mutablePairs()->front().second);
  EXPECT_EQ(inner.pythonText(std::nullopt), R"([1, "long enough to sit on the heap", {"k": ""}])");
  const JSON& same = inner;
  inner = same;
  EXPECT_EQ(inner, original["list"]);

  // Empty texts and containers read and grow like any other.
  struct Case {
    JSON value;
    JSON::Kind kind;
  };
  const Case empties[] = {{JSON(""), JSON::Kind::string},
                          {JSON(std::string()), JSON::Kind::string},
                          {JSON(std::string_view()), JSON::Kind::string},
                          {JSON::array(), JSON::Kind::array},
                          {JSON::object(), JSON::Kind::object}};
  for (const Case& c : empties) {
    EXPECT_EQ(c.value.kind(), c.kind);
    EXPECT_FALSE(c.value.isTruthy());
    EXPECT_EQ(JSON(c.value), c.value);
  }
  EXPECT_EQ(*JSON("").string(), "");
  JSON list = JSON::array();
  EXPECT_TRUE(list.arrayValue()->empty());
  list.append(1);
  EXPECT_EQ(list, JSON::array({1}));
  JSON members = JSON::object();
  EXPECT_TRUE(members.pairs()->empty());
  members.set("a", JSON::array());
  EXPECT_EQ(members.pythonText(std::nullopt), R"({"a": []})");
  EXPECT_EQ(std::move(JSON::written("")).compactText(), "");
}

TEST(JSONValueTest, DecimalMarker) {
  EXPECT_EQ(JSON::decimalKey.size(), 8u);
  EXPECT_EQ(JSON::decimalKey, std::string("\0decimal", 8));
  EXPECT_EQ(JSON::decimal("19.90").decimalText(), "19.90");
  struct Case {
    JSON value;
    const char* why;
  };
  const Case notMarkers[] = {
      {JSON::object({{JSON::decimalKey, 1.5}}), "value not a string"},
      {JSON::object({{JSON::decimalKey, "1"}, {"b", 1}}), "two pairs"},
      {JSON::object({{"decimal", "1"}}), "key without U+0000"},
      {JSON::object(), "empty object"},
      {JSON("1.5"), "a string"},
      {JSON(1.5), "a number"},
  };
  for (const auto& c : notMarkers) {
    EXPECT_EQ(c.value.decimalText(), std::nullopt) << c.why;
  }
}

}  // namespace
}  // namespace pendrel
