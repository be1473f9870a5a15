// JSONTape's views read as the trees they stand for: lookups, repeated keys, elements, decoded texts, equality, reuse and copies.
#include "core/engine/base/json_tape.h"

#include <gtest/gtest.h>

#include <iterator>

#include "core/engine/base/error.h"

namespace pendrel {
namespace {

TEST(JSONTapeTest, ScalarsReadAsTheirTrees) {
  const std::string texts[] = {"0",     "-3",     "2.0",  "2.5",       "1e400",
                               "-0.0",  "true",   "false", "null",     R"("")",
                               R"("x")", "[]",    "[0, [1]]", "{}",     R"({"a": 0})",
                               "007",   "-999999999999999999", "1000000000000000000",
                               "-9223372036854775808", "9223372036854775808"};
  JSONTape tape;
  for (const std::string& text : texts) {
    const JSON tree = JSON::parse(text);
    const JSONView view = tape.parse(text);
    EXPECT_EQ(view.kind(), tree.kind()) << text;
    EXPECT_EQ(view.intValue(), tree.intValue()) << text;
    EXPECT_EQ(view.doubleValue(), tree.doubleValue()) << text;
    EXPECT_EQ(view.boolValue(), tree.boolValue()) << text;
    EXPECT_EQ(view.isTruthy(), tree.isTruthy()) << text;
    EXPECT_EQ(view.string(), tree.stringValue()) << text;
    EXPECT_EQ(view.json().pythonText(std::nullopt), tree.pythonText(std::nullopt)) << text;
  }
}

// A repeated key keeps its first place and takes its last value, as in the
// tree, whether the object is read whole or through a filter.
TEST(JSONTapeTest, RepeatedKeysTakeTheirLastValue) {
  const std::string text = R"({"a": 1, "b": {"c": [1, {"d": 2}], "c": 3}, "x": [], "a": {"e": null}})";
  const JSONFilter inner{{{"c", nullptr}}};
  const JSONFilter filter{{{"a", nullptr}, {"b", &inner}}};
  JSONTape tape;
  for (const JSONFilter* chosen : {static_cast<const JSONFilter*>(nullptr), &filter}) {
    const JSONView view = tape.parse(text, chosen);
    EXPECT_EQ(view["a"].json(), JSON::parse(R"({"e": null})"));
    EXPECT_EQ(view["b"]["c"].intValue(), 3);
    EXPECT_TRUE(view.contains("b"));
    EXPECT_FALSE(view.contains("z"));
    EXPECT_TRUE(view["z"].isNull());
    EXPECT_TRUE(view["a"]["e"].isNull());
    EXPECT_TRUE(view["b"]["c"]["d"].isNull());
    EXPECT_EQ(view.json().pairs()->size(), chosen == nullptr ? 3u : 2u);
    EXPECT_FALSE(view.empty());
  }
  EXPECT_EQ(tape.parse(text).json().pythonText(std::nullopt),
            R"({"a": {"e": null}, "b": {"c": 3}, "x": []})");
}

TEST(JSONTapeTest, ElementsStepOverNestedValues) {
  JSONTape tape;
  const JSONView view = tape.parse(R"([1, {"a": [2, 3], "b": {}}, [[4]], "five", null])");
  std::vector<std::string> printed;
  for (const JSONView element : view.elements()) printed.push_back(element.json().pythonText(std::nullopt));
  EXPECT_EQ(printed, (std::vector<std::string>{"1", R"({"a": [2, 3], "b": {}})", "[[4]]", R"("five")", "null"}));
  EXPECT_FALSE(view.empty());
  EXPECT_TRUE((*view.elements().begin()).empty());
  const JSONView object = tape.parse(R"({"a": [1]})");
  EXPECT_TRUE(object.elements().begin() == object.elements().end());
  EXPECT_TRUE(std::next(object["a"].elements().begin()) == object["a"].elements().end());
  EXPECT_TRUE(tape.parse("[]").empty());
}

// Texts with escapes are decoded into the tape and stay put while the rest of
// the document is read, keys as values; texts without point into the document.
TEST(JSONTapeTest, DecodedTextsLastTheDocument) {
  std::string text = R"({"k\u00e9y": "a\nb", "plain": "c", "q": "\"q\"", "long": ")";
  for (int i = 0; i < 500; ++i) text += "\\t\\u00e9";
  text += R"("})";
  JSONTape tape;
  const JSONView view = tape.parse(text);
  const JSON tree = JSON::parse(text);
  EXPECT_EQ(view["k\u00e9y"].string(), "a\nb");
  EXPECT_EQ(view["q"].string(), "\"q\"");
  EXPECT_EQ(view["long"].string(), tree["long"].stringValue());
  EXPECT_EQ(view["plain"].string()->data(), text.data() + text.find("c\""));
  EXPECT_EQ(view.json(), tree);
}

// Through a filter that reads only kinds, a text comes out empty.
TEST(JSONTapeTest, TextsOfKindsOnlyAreEmpty) {
  const JSONFilter kinds{{{"type", nullptr}}, true};
  const JSONFilter filter{{{"content", &kinds}}};
  JSONTape tape;
  const JSONView view = tape.parse(R"({"content": ["long text", {"type": "x", "t": "y"}], "other": 1})", &filter);
  EXPECT_EQ(view.json().pythonText(std::nullopt), R"({"content": ["", {"type": "x"}]})");
  EXPECT_EQ((*view["content"].elements().begin()).string(), "");
}

// The room of one document serves the next; a huge one's is given back.
TEST(JSONTapeTest, TapesAreReused) {
  JSONTape tape;
  std::string huge = "[";
  for (int i = 0; i < 100000; ++i) huge += "\"\\u00e9\",";
  huge += "1]";
  const std::string texts[] = {R"({"a": "\u00e9", "b": [1, 2]})", huge, R"({"c": "d"})", "[true]"};
  for (const std::string& text : texts) EXPECT_EQ(tape.parse(text).json(), JSON::parse(text)) << text.size();
  EXPECT_FALSE(tape.tryParse(R"({"a": )").has_value());
  EXPECT_THROW(tape.parse("[1,]"), EngineError);
  EXPECT_EQ(tape.parse(R"({"e": 1})")["e"].intValue(), 1);
}

// Views compare as their trees do: numbers by value, keys in any order, a
// repeated key by its last value, a written value by the tree of its text.
TEST(JSONTapeTest, ViewsEqualAsTheirTrees) {
  std::string many = "{";
  for (int i = 0; i < 40; ++i) many += "\"k" + std::to_string(i % 35) + "\": " + std::to_string(i) + ", ";
  many += "\"z\": 0}";
  const std::pair<std::string, std::string> cases[] = {
      {"1", "1.0"},
      {"1", "true"},
      {"1e400", "1e400"},
      {"-0.0", "0"},
      {"null", "null"},
      {R"("a")", R"("a")"},
      {R"("a")", R"("b")"},
      {"[1, [2]]", "[1.0, [2]]"},
      {"[1, 2]", "[1]"},
      {"[]", "{}"},
      {R"({"a": 1, "b": 2})", R"({"b": 2, "a": 1})"},
      {R"({"a": 1, "b": 2})", R"({"a": 1, "c": 2})"},
      {R"({"a": 1, "a": 2})", R"({"a": 2})"},
      {R"({"a": 2, "b": 0, "a": 1})", R"({"b": 0, "a": 2})"},
      {R"({"a": null})", "{}"},
      {R"({"\u0000written": "{\"a\": 1}"})", R"({"a": 1})"},
      {R"({"\u0000written": "[1]", "b": 2})", "[1]"},
      {R"({"\u0000written": 3})", R"({"\u0000written": 3.0})"},
      {R"([{"x": {"\u0000written": "{\"a\": [1]}"}}])", R"([{"x": {"a": [1.0]}}])"},
      {many, many},
      {many, R"({"k0": 35})"},
  };
  JSONTape tape;
  JSONCopy left;
  for (const auto& [a, b] : cases) {
    left.assign(tape.parse(a));
    const JSONView right = tape.parse(b);
    EXPECT_EQ(left.view().equals(right), JSON::parse(a) == JSON::parse(b)) << a << " vs " << b;
    EXPECT_EQ(right.equals(left.view()), JSON::parse(b) == JSON::parse(a)) << b << " vs " << a;
  }
  // A written text that is not JSON fails as the trees' comparison does.
  left.assign(tape.parse(R"({"\u0000written": "{"})"));
  EXPECT_THROW(left.view().equals(tape.parse("{}")), EngineError);
}

TEST(JSONTapeTest, CopiesOutliveTheirDocument) {
  JSONCopy copy;
  EXPECT_TRUE(copy.view().isNull());
  JSONTape tape;
  const std::string first = R"({"limits": {"primary": {"used": 1.5, "name": "w\u00e9ek", "": ""}, "list": [1, "two"]}})";
  copy.assign(tape.parse(first)["limits"]);
  tape.parse(R"({"limits": {"other": "x"}})");
  EXPECT_EQ(copy.view().json(), JSON::parse(first)["limits"]);
  copy.assign(tape.parse(R"({"limits": 7})")["limits"]);
  EXPECT_EQ(copy.view().intValue(), 7);
}

}  // namespace
}  // namespace pendrel
