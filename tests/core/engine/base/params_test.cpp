// Tests for typed parameter reading and its messages.
#include "core/engine/base/params.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/engine/base/error.h"
#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

// Parameters holding `value` under `key`, or no pair at all when absent.
Params withValue(std::string_view key, const std::optional<JSON>& value) {
  JSON object = JSON::object({{"other", "x"}});
  if (value) object.set(key, *value);
  return Params{object};
}

// One read of a key from parameters holding `value` (no pair when absent):
// it returns `expected`, or fails with `error` when that is not empty.
template <typename Result>
struct Case {
  std::optional<JSON> value;
  Result expected;
  std::string error;
};

template <typename Result, typename Read>
void checkReads(std::string_view key, const std::vector<Case<Result>>& cases, Read read) {
  for (const Case<Result>& c : cases) {
    const Params params = withValue(key, c.value);
    const std::string context = c.value ? c.value->pythonText(std::nullopt) : "absent";
    EXPECT_EQ(test::errorMessage([&] { EXPECT_EQ(read(params), c.expected) << context; }), c.error) << context;
  }
}

TEST(Params, String) {
  using Text = std::optional<std::string>;
  const std::string bad = "project must be a string";
  checkReads<Text>("project",
                   {
                       {JSON("Acme"), "Acme", ""},
                       {JSON(""), "", ""},
                       {JSON(42), "42", ""},
                       {JSON(-7), "-7", ""},
                       {JSON(1.5), "1.5", ""},
                       {JSON(3.0), "3.0", ""},
                       {JSON(1e16), "1e+16", ""},
                       {JSON(nullptr), std::nullopt, ""},
                       {std::nullopt, std::nullopt, ""},
                       {JSON(true), std::nullopt, bad},
                       {JSON::array({"a"}), std::nullopt, bad},
                       {JSON::object({{"a", 1}}), std::nullopt, bad},
                   },
                   [](const Params& params) { return params.string("project"); });
}

TEST(Params, Required) {
  checkReads<std::string>("client",
                          {
                              {JSON("  padded "), "  padded ", ""},
                              {JSON(""), "", ""},
                              {JSON(5), "5", ""},
                              {std::nullopt, "", "client is required"},
                              {JSON(nullptr), "", "client is required"},
                              {JSON(false), "", "client must be a string"},
                          },
                          [](const Params& params) { return params.required("client"); });
}

TEST(Params, Integer) {
  using Number = std::optional<std::int64_t>;
  const std::string bad = "limit must be an integer";
  checkReads<Number>("limit",
                     {
                         {JSON(42), 42, ""},
                         {JSON(-3), -3, ""},
                         {JSON(3.0), 3, ""},
                         {JSON(8999999999999999.0), 8999999999999999, ""},
                         {JSON(" 42 "), 42, ""},
                         {JSON("\u00A042\u2003\x1f"), 42, ""},
                         {JSON("+7"), 7, ""},
                         {JSON("-3"), -3, ""},
                         {JSON("-0"), 0, ""},
                         {JSON("007"), 7, ""},
                         {JSON("9223372036854775807"), std::numeric_limits<std::int64_t>::max(), ""},
                         {JSON("-9223372036854775808"), std::numeric_limits<std::int64_t>::min(), ""},
                         {JSON(nullptr), std::nullopt, ""},
                         {std::nullopt, std::nullopt, ""},
                         {JSON("9223372036854775808"), std::nullopt, bad},
                         {JSON("-9223372036854775809"), std::nullopt, bad},
                         {JSON("4.5"), std::nullopt, bad},
                         {JSON("1e3"), std::nullopt, bad},
                         {JSON(""), std::nullopt, bad},
                         {JSON("   "), std::nullopt, bad},
                         {JSON("+"), std::nullopt, bad},
                         {JSON("-"), std::nullopt, bad},
                         {JSON("+-5"), std::nullopt, bad},
                         {JSON("--5"), std::nullopt, bad},
                         {JSON("4 2"), std::nullopt, bad},
                         {JSON("1_000"), std::nullopt, bad},
                         {JSON("\u0663"), std::nullopt, bad},  // a non-ASCII digit
                         {JSON("0x10"), std::nullopt, bad},
                         {JSON(2.5), std::nullopt, bad},
                         {JSON(9e15), std::nullopt, bad},
                         {JSON(true), std::nullopt, bad},
                         {JSON::array({1}), std::nullopt, bad},
                     },
                     [](const Params& params) { return params.integer("limit"); });
}

TEST(Params, Boolean) {
  const std::string bad = "dry_run must be true or false";
  checkReads<bool>("dry_run",
                   {
                       {JSON(true), true, ""},
                       {JSON(false), false, ""},
                       {JSON(nullptr), false, ""},
                       {std::nullopt, false, ""},
                       {JSON("true"), false, bad},
                       {JSON(1), false, bad},
                       {JSON::array(), false, bad},
                   },
                   [](const Params& params) { return params.boolean("dry_run"); });
}

TEST(Params, Strings) {
  using List = std::optional<std::vector<std::string>>;
  const std::string bad = "tags must be a list of strings";
  checkReads<List>("tags",
                   {
                       {JSON::array({"a", "b"}), List({"a", "b"}), ""},
                       {JSON("a"), List({"a"}), ""},
                       {JSON::array(), List(std::vector<std::string>{}), ""},
                       {JSON(nullptr), std::nullopt, ""},
                       {std::nullopt, std::nullopt, ""},
                       {JSON::array({"a", 1}), std::nullopt, bad},
                       {JSON::array({"a", nullptr}), std::nullopt, bad},
                       {JSON::array({JSON::array({"a"})}), std::nullopt, bad},
                       {JSON(5), std::nullopt, bad},
                       {JSON::object({{"a", "b"}}), std::nullopt, bad},
                   },
                   [](const Params& params) { return params.strings("tags"); });
}

TEST(Params, HasCountsNullAsPresent) {
  const Params params{JSON::object({{"gone", nullptr}, {"name", "x"}})};
  EXPECT_TRUE(params.has("gone"));
  EXPECT_TRUE(params.has("name"));
  EXPECT_FALSE(params.has("missing"));
  EXPECT_EQ(params.string("gone"), std::nullopt);
}

TEST(Params, NonObjectReadsAsEmpty) {
  for (const JSON& value : {JSON::array({"project", "x"}), JSON("project"), JSON(nullptr), JSON(3)}) {
    const Params params{value};
    const std::string context = value.pythonText(std::nullopt);
    EXPECT_FALSE(params.has("project")) << context;
    EXPECT_EQ(params.string("project"), std::nullopt) << context;
    EXPECT_EQ(params.integer("project"), std::nullopt) << context;
    EXPECT_FALSE(params.boolean("project")) << context;
    EXPECT_EQ(params.strings("project"), std::nullopt) << context;
    EXPECT_EQ(test::errorMessage([&] { params.required("project"); }), "project is required") << context;
  }
}

// Every accessor records its key, also when it refuses the value; the
// innermost log records, and an outer one resumes once it is gone.
TEST(Params, ReadLogRecordsTheKeysRead) {
  const Params params{JSON::object({{"a", "x"}, {"b", JSON::object()}, {"unread", 1}})};
  ParamsReadLog outer;
  params.string("a");
  {
    ParamsReadLog inner;
    params.integer("i");
    params.boolean("f");
    params.strings("s");
    params.has("h");
    params.value("v");
    EXPECT_EQ(test::errorMessage([&] { params.required("b"); }), "b must be a string");
    EXPECT_EQ(inner.keys(), (std::set<std::string, std::less<>>{"b", "f", "h", "i", "s", "v"}));
  }
  params.required("a");
  EXPECT_EQ(outer.keys(), (std::set<std::string, std::less<>>{"a"}));
  EXPECT_EQ(params.value("b"), JSON::object());
  EXPECT_TRUE(params.value("missing").isNull());
}

}  // namespace
}  // namespace pendrel
