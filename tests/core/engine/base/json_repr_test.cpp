// Tests for the representation texts of JSON values and the copy with one key set.
#include "core/engine/base/json_repr.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace pendrel {
namespace {

TEST(JSONRepr, TextsOfEveryKind) {
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    JSON value;
    std::string repr;
  };
  const Case cases[] = {
      {JSON::object({{"a", JSON::array({1, 2.5, nullptr, true})}}), "{'a': [1, 2.5, None, True]}"},
      {JSON("\t\xC3\xA9"), "'\\t\xC3\xA9'"},
      {JSON("\x7f"), "'\\x7f'"},
      {JSON(std::string("\x01\x1f\n\r\\", 5)), "'\\x01\\x1f\\n\\r\\\\'"},
      {JSON("it's"), "\"it's\""},
      {JSON("it's \"x\""), "'it\\'s \"x\"'"},
      {JSON("say \"x\""), "'say \"x\"'"},
      {JSON("\xE2\x80\xA8\xC2\xA0"), "'\xE2\x80\xA8\xC2\xA0'"},
      {JSON(false), "False"},
      {JSON(nullptr), "None"},
      {JSON(-42), "-42"},
      {JSON(1e16), "1e+16"},
      {JSON(3.0), "3.0"},
      {JSON(infinity), "Infinity"},
      {JSON(-infinity), "-Infinity"},
      {JSON::array(), "[]"},
      {JSON::object(), "{}"},
      {JSON::object({{"it's", JSON::array({JSON::object()})}}), "{\"it's\": [{}]}"},
      {JSON::decimal("0.000123"), "0.000123"},
  };
  for (const Case& c : cases) EXPECT_EQ(reprText(c.value), c.repr) << c.repr;
}

// The harness toolkit writes infinities as Python's float repr does; nothing else differs.
TEST(JSONRepr, PythonInfinities) {
  const double infinity = std::numeric_limits<double>::infinity();
  const JSON value = JSON::array({infinity, -infinity, std::numeric_limits<double>::quiet_NaN(), "x", 0.5});
  EXPECT_EQ(representation(value, InfinityText::python), "[inf, -inf, NaN, 'x', 0.5]");
  EXPECT_EQ(representation(value, InfinityText::word), "[Infinity, -Infinity, NaN, 'x', 0.5]");
}

TEST(JSONRepr, PythonStringAndTypeNames) {
  EXPECT_EQ(pythonString(JSON("it's")), "it's");
  EXPECT_EQ(pythonString(JSON(3)), "3");
  EXPECT_EQ(pythonString(JSON(nullptr)), "None");
  EXPECT_EQ(pythonString(JSON(true)), "True");
  EXPECT_EQ(pythonString(JSON::array({"a"})), "['a']");

  const std::pair<JSON, std::string> names[] = {
      {JSON(true), "bool"}, {JSON(1), "int"},         {JSON(1.5), "float"},      {JSON("x"), "str"},
      {JSON::array(), "list"}, {JSON::object(), "dict"}, {JSON(nullptr), "NoneType"},
  };
  for (const auto& [value, name] : names) EXPECT_EQ(pythonTypeName(value), name);
}

TEST(JSONRepr, SettingReplacesOnlyTheFirstKeyOrAppends) {
  const JSON twice(JSON::Object{{"a", 1}, {"b", 2}, {"a", 3}});
  EXPECT_EQ(setting(twice, "a", "x").pythonText(std::nullopt), R"({"a": "x", "b": 2, "a": 3})");
  EXPECT_EQ(setting(twice, "c", nullptr).pythonText(std::nullopt), R"({"a": 1, "b": 2, "a": 3, "c": null})");
  EXPECT_EQ(twice.pythonText(std::nullopt), R"({"a": 1, "b": 2, "a": 3})");
  EXPECT_EQ(setting(JSON::array({1}), "a", 2).pythonText(std::nullopt), "[1]");
  EXPECT_EQ(setting(JSON("text"), "a", 2).pythonText(std::nullopt), R"("text")");
}

}  // namespace
}  // namespace pendrel
