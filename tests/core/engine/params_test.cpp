// Tests for typed parameter reading and its messages.
#include "core/engine/params.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/engine/error.h"

namespace pendrel {
namespace {

// Parameters holding `value` under `key`, or no pair at all when absent.
Params withValue(std::string_view key, const std::optional<JSON>& value) {
  JSON object = JSON::object({{"other", "x"}});
  if (value) object.set(key, *value);
  return Params{object};
}

// The message of the EngineError::invalid that `read` throws, or "" when it does not throw.
std::string failure(const std::function<void()>& read) {
  try {
    read();
  } catch (const EngineError& error) {
    EXPECT_EQ(error.kind(), EngineError::Kind::invalid);
    return error.message();
  }
  return "";
}

TEST(Params, String) {
  struct Case {
    std::optional<JSON> value;
    std::optional<std::string> expected;
    std::string error;
  };
  const std::vector<Case> cases = {
      {JSON("Acme"), "Acme", ""},
      {JSON(""), "", ""},
      {JSON(42), "42", ""},
      {JSON(-7), "-7", ""},
      {JSON(1.5), "1.5", ""},
      {JSON(3.0), "3.0", ""},
      {JSON(1e16), "1e+16", ""},
      {JSON(nullptr), std::nullopt, ""},
      {std::nullopt, std::nullopt, ""},
      {JSON(true), std::nullopt, "project must be a string"},
      {JSON::array({"a"}), std::nullopt, "project must be a string"},
      {JSON::object({{"a", 1}}), std::nullopt, "project must be a string"},
  };
  for (const Case& c : cases) {
    const Params params = withValue("project", c.value);
    const std::string context = c.value ? c.value->pythonText(std::nullopt) : "absent";
    EXPECT_EQ(failure([&] { EXPECT_EQ(params.string("project"), c.expected) << context; }), c.error) << context;
  }
}

TEST(Params, Required) {
  struct Case {
    std::optional<JSON> value;
    std::string expected;
    std::string error;
  };
  const std::vector<Case> cases = {
      {JSON("  padded "), "  padded ", ""},
      {JSON(""), "", ""},
      {JSON(5), "5", ""},
      {std::nullopt, "", "client is required"},
      {JSON(nullptr), "", "client is required"},
      {JSON(false), "", "client must be a string"},
  };
  for (const Case& c : cases) {
    const Params params = withValue("client", c.value);
    const std::string context = c.value ? c.value->pythonText(std::nullopt) : "absent";
    EXPECT_EQ(failure([&] { EXPECT_EQ(params.required("client"), c.expected) << context; }), c.error) << context;
  }
}

TEST(Params, Integer) {
  constexpr auto largest = std::numeric_limits<std::int64_t>::max();
  constexpr auto smallest = std::numeric_limits<std::int64_t>::min();
  struct Case {
    std::optional<JSON> value;
    std::optional<std::int64_t> expected;  // nothing with no error means absent
    bool fails;
  };
  const std::vector<Case> cases = {
      {JSON(42), 42, false},
      {JSON(-3), -3, false},
      {JSON(3.0), 3, false},
      {JSON(8999999999999999.0), 8999999999999999, false},
      {JSON(" 42 "), 42, false},
      {JSON("\u00A042\u2003\x1f"), 42, false},
      {JSON("+7"), 7, false},
      {JSON("-3"), -3, false},
      {JSON("-0"), 0, false},
      {JSON("007"), 7, false},
      {JSON("9223372036854775807"), largest, false},
      {JSON("-9223372036854775808"), smallest, false},
      {JSON(nullptr), std::nullopt, false},
      {std::nullopt, std::nullopt, false},
      {JSON("9223372036854775808"), std::nullopt, true},
      {JSON("-9223372036854775809"), std::nullopt, true},
      {JSON("4.5"), std::nullopt, true},
      {JSON("1e3"), std::nullopt, true},
      {JSON(""), std::nullopt, true},
      {JSON("   "), std::nullopt, true},
      {JSON("+"), std::nullopt, true},
      {JSON("-"), std::nullopt, true},
      {JSON("+-5"), std::nullopt, true},
      {JSON("--5"), std::nullopt, true},
      {JSON("4 2"), std::nullopt, true},
      {JSON("1_000"), std::nullopt, true},
      {JSON("\u0663"), std::nullopt, true},  // a non-ASCII digit
      {JSON("0x10"), std::nullopt, true},
      {JSON(2.5), std::nullopt, true},
      {JSON(9e15), std::nullopt, true},
      {JSON(true), std::nullopt, true},
      {JSON::array({1}), std::nullopt, true},
  };
  for (const Case& c : cases) {
    const Params params = withValue("limit", c.value);
    const std::string context = c.value ? c.value->pythonText(std::nullopt) : "absent";
    const std::string error = failure([&] { EXPECT_EQ(params.integer("limit"), c.expected) << context; });
    EXPECT_EQ(error, c.fails ? "limit must be an integer" : "") << context;
  }
}

TEST(Params, Boolean) {
  struct Case {
    std::optional<JSON> value;
    bool expected;
    bool fails;
  };
  const std::vector<Case> cases = {
      {JSON(true), true, false},     {JSON(false), false, false}, {JSON(nullptr), false, false},
      {std::nullopt, false, false},  {JSON("true"), false, true}, {JSON(1), false, true},
      {JSON::array(), false, true},
  };
  for (const Case& c : cases) {
    const Params params = withValue("dry_run", c.value);
    const std::string context = c.value ? c.value->pythonText(std::nullopt) : "absent";
    const std::string error = failure([&] { EXPECT_EQ(params.boolean("dry_run"), c.expected) << context; });
    EXPECT_EQ(error, c.fails ? "dry_run must be true or false" : "") << context;
  }
}

TEST(Params, Strings) {
  using List = std::vector<std::string>;
  struct Case {
    std::optional<JSON> value;
    std::optional<List> expected;
    bool fails;
  };
  const std::vector<Case> cases = {
      {JSON::array({"a", "b"}), List{"a", "b"}, false},
      {JSON("a"), List{"a"}, false},
      {JSON::array(), List{}, false},
      {JSON(nullptr), std::nullopt, false},
      {std::nullopt, std::nullopt, false},
      {JSON::array({"a", 1}), std::nullopt, true},
      {JSON::array({"a", nullptr}), std::nullopt, true},
      {JSON::array({JSON::array({"a"})}), std::nullopt, true},
      {JSON(5), std::nullopt, true},
      {JSON::object({{"a", "b"}}), std::nullopt, true},
  };
  for (const Case& c : cases) {
    const Params params = withValue("tags", c.value);
    const std::string context = c.value ? c.value->pythonText(std::nullopt) : "absent";
    const std::string error = failure([&] { EXPECT_EQ(params.strings("tags"), c.expected) << context; });
    EXPECT_EQ(error, c.fails ? "tags must be a list of strings" : "") << context;
  }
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
    EXPECT_EQ(failure([&] { params.required("project"); }), "project is required") << context;
  }
}

}  // namespace
}  // namespace pendrel
