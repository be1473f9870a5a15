// The JSON printer: layout with and without indent, string escapes, and float text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/engine/base/json.h"
#include "core/engine/base/json_pieces.h"
#include "core/engine/base/json_text.h"

namespace pendrel {
namespace {

using namespace std::string_literals;

JSON workedExample() {
  return JSON::object({{"a", JSON::array({1, 2.5, "x"})}, {"b", JSON::object()}, {"c", nullptr}});
}

TEST(JSONPrintTest, Layout) {
  struct Case {
    JSON value;
    std::optional<int> indent;
    std::string text;
  };
  const Case cases[] = {
      {workedExample(), std::nullopt, R"({"a": [1, 2.5, "x"], "b": {}, "c": null})"},
      {workedExample(), 2,
       "{\n  \"a\": [\n    1,\n    2.5,\n    \"x\"\n  ],\n  \"b\": {},\n  \"c\": null\n}"},
      {workedExample(), 0, "{\n\"a\": [\n1,\n2.5,\n\"x\"\n],\n\"b\": {},\n\"c\": null\n}"},
      {workedExample(), 4,
       "{\n    \"a\": [\n        1,\n        2.5,\n        \"x\"\n    ],\n    \"b\": {},\n"
       "    \"c\": null\n}"},
      {JSON::array(), 2, "[]"},
      {JSON::object(), 2, "{}"},
      {JSON::array({JSON::array(), JSON::object()}), 1, "[\n [],\n {}\n]"},
      {JSON::array({JSON::array({JSON::array({1})})}), std::nullopt, "[[[1]]]"},
      {JSON::array({true, false, nullptr}), std::nullopt, "[true, false, null]"},
      {JSON(std::numeric_limits<long long>::min()), 2, "-9223372036854775808"},
      {JSON(std::numeric_limits<long long>::max()), 2, "9223372036854775807"},
      {JSON(-42), std::nullopt, "-42"},
      {JSON(0), std::nullopt, "0"},
      {JSON("x"), 2, R"("x")"},
      {JSON(1.0), 2, "1.0"},
      {JSON(), 2, "null"},
      // Objects print in pair order, never sorted.
      {JSON::object({{"z", 1}, {"a", 2}}), std::nullopt, R"({"z": 1, "a": 2})"},
      {JSON::decimal("1.50"), std::nullopt, R"({"\u0000decimal": "1.50"})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.pythonText(c.indent), c.text);
  }
}

// A large document handed over in pieces is the same text, never held whole.
TEST(JSONPrintTest, WrittenInPiecesIsTheSameText) {
  JSON::Array rows;
  for (int i = 0; i < 4000; ++i) rows.push_back(JSON::object({{"id", i}, {"text", "Zürich \"" + std::to_string(i)}}));
  const JSON tree(rows);
  for (const JSON& value : {tree, JSON::object({{"rows", JSON::written(tree.compactText())}})}) {
    for (const bool ascii : {false, true}) {
      std::vector<std::string> pieces;
      writeText(value, 2, ascii, [&](std::string_view piece) { pieces.emplace_back(piece); });
      std::string joined;
      for (const std::string& piece : pieces) {
        EXPECT_LT(piece.size(), std::size_t{1} << 17);
        joined += piece;
      }
      EXPECT_GT(pieces.size(), 2u);
      EXPECT_EQ(joined, value.pythonText(2, ascii));
    }
  }
}

// Documents from empty to several megabytes print as their text built by
// hand, in each layout and through JSONText: the text moves to larger room
// many times on the way without losing or repeating a byte.
TEST(JSONPrintTest, LargeDocumentsAreTheirTextBuiltByHand) {
  for (const int rows : {0, 1, 700, 40000}) {
    JSON::Array items;
    std::string indented = rows == 0 ? "[]" : "[";
    std::string spaced = "[";
    std::string compact = "[";
    for (int i = 0; i < rows; ++i) {
      const std::string id = std::to_string(i * 7919);
      // As printed with ensureASCII: the quotes and the "é" escaped.
      const std::string name = "row \\\"" + id + "\\\" \\u00e9";
      items.push_back(JSON::object({{"id", i * 7919}, {"name", "row \"" + id + "\" \xc3\xa9"}, {"tags", JSON::array()}}));
      const std::string separator = i == 0 ? "" : ",";
      indented += separator + "\n  {\n    \"id\": " + id + ",\n    \"name\": \"" + name + "\",\n    \"tags\": []\n  }";
      spaced += (i == 0 ? "" : ", ") + "{\"id\": "s + id + ", \"name\": \"" + name + "\", \"tags\": []}";
      // Compact text keeps the bytes from 0x7F up as they are.
      compact += separator + "{\"id\":" + id + ",\"name\":\"row \\\"" + id + "\\\" \xc3\xa9\",\"tags\":[]}";
    }
    if (rows != 0) indented += "\n]";
    spaced += "]";
    compact += "]";
    const JSON tree(std::move(items));
    SCOPED_TRACE(rows);
    EXPECT_EQ(tree.pythonText(2, true), indented);
    EXPECT_EQ(tree.pythonText(std::nullopt, true), spaced);
    JSONText written;
    written.tree(tree);
    const std::string writtenText = written.take();
    EXPECT_EQ(writtenText, compact);
    EXPECT_EQ(tree.compactText(), compact);
    EXPECT_EQ(JSON::written(writtenText).pythonText(2, true), indented);
    JSONText oneByOne(16);
    oneByOne.open('[');
    for (const JSON& row : *tree.arrayValue()) {
      oneByOne.open('{');
      oneByOne.key("id");
      oneByOne.integer(*row["id"].intValue());
      oneByOne.key("name");
      oneByOne.string(*row["name"].string());
      oneByOne.quotedKey("\"tags\":");
      oneByOne.tree(JSON::array());
      oneByOne.close('}');
    }
    oneByOne.close(']');
    const std::string oneByOneText = oneByOne.take();
    EXPECT_EQ(oneByOneText, compact);
    EXPECT_EQ(JSON::written(oneByOneText).pythonText(2, true), indented);
    EXPECT_EQ(JSON::written(oneByOneText).pythonText(std::nullopt, true), spaced);
  }
}

// Where compact text may be cut: before and after every bracket, comma and colon outside strings.
std::vector<std::size_t> tokenEdges(std::string_view text) {
  std::vector<std::size_t> edges;
  bool inString = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (inString) {
      if (text[at] == '\\') {
        ++at;
      } else if (text[at] == '"') {
        inString = false;
      }
      continue;
    }
    if (text[at] == '"') inString = true;
    if (std::strchr("{}[],:", text[at]) != nullptr) edges.insert(edges.end(), {at, at + 1});
  }
  return edges;
}

// Compact text laid out a piece at a time is the one text, wherever the
// pieces end between tokens: after an opening bracket whose close starts the
// next piece too.
TEST(JSONPrintTest, CompactTextLaidOutInPiecesIsTheSameText) {
  const JSON value = JSON::object({{"a", JSON::array({JSON::array(), JSON::object(), JSON::array({1, "x,y:]"})})},
                                   {"b", JSON::object({{"c\"{", JSON::object()}, {"d", "Zürich"}})},
                                   {"e", JSON::array()},
                                   {"f", -2.5}});
  const std::string compact = value.compactText();
  const std::vector<std::size_t> edges = tokenEdges(compact);
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    std::vector<std::size_t> cuts;
    for (const std::size_t edge : edges) {
      if (round == 0 || random() % 3 == 0) cuts.push_back(edge);
    }
    cuts.push_back(compact.size());
    for (const std::optional<int> indent : {std::optional<int>(2), std::optional<int>()}) {
      for (const bool ascii : {false, true}) {
        std::string joined;
        TextLayout layout(indent, ascii, [&](std::string_view piece) { joined += piece; });
        std::size_t from = 0;
        for (const std::size_t cut : cuts) {
          layout(std::string_view(compact).substr(from, cut - from));
          from = cut;
        }
        layout.finish();
        EXPECT_EQ(joined, value.pythonText(indent, ascii)) << "round " << round;
      }
    }
  }
}

TEST(JSONPrintTest, NestedIndentLevels) {
  const JSON value = JSON::object({{"k", JSON::object({{"n", JSON::array({1, 2})}})}});
  EXPECT_EQ(value.pythonText(),
            "{\n  \"k\": {\n    \"n\": [\n      1,\n      2\n    ]\n  }\n}");
  EXPECT_EQ(value.pythonText(std::nullopt), R"({"k": {"n": [1, 2]}})");
}

TEST(JSONPrintTest, CompactTextHasNoWhiteSpaceBetweenItems) {
  const JSON value = JSON::object(
      {{"a", JSON::array({1, 2.0, "x y"})}, {"b", JSON::object({{"c", JSON::array()}})}, {"é", "ü\n"}});
  EXPECT_EQ(value.compactText(), "{\"a\":[1,2.0,\"x y\"],\"b\":{\"c\":[]},\"é\":\"ü\\n\"}");
  EXPECT_EQ(JSON::parse(value.compactText()), value);
}

TEST(JSONPrintTest, DefaultsAreIndentTwoAndUnescapedText) {
  const JSON value = JSON::object({{"name", "Zürich"}});
  EXPECT_EQ(value.pythonText(), "{\n  \"name\": \"Zürich\"\n}");
}

struct EscapeCase {
  std::string text;
  std::string plain;     // ensureASCII false
  std::string ascii;     // ensureASCII true
};

const std::vector<EscapeCase>& escapeCases() {
  static const std::vector<EscapeCase> cases = {
      {"abc / xyz", R"("abc / xyz")", R"("abc / xyz")"},
      {"\"\\", R"("\"\\")", R"("\"\\")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")", R"("\b\t\n\f\r")"},
      {"\0"s, R"("\u0000")", R"("\u0000")"},
      {"a\x1b" "b\x01\x0b\x1f", R"("a\u001bb\u0001\u000b\u001f")", R"("a\u001bb\u0001\u000b\u001f")"},
      {"\x7f", "\"\x7f\"", R"("\u007f")"},
      {" ~", R"(" ~")", R"(" ~")"},
      {"é", "\"é\"", R"("\u00e9")"},
      {"\u07ff\u0800", "\"\u07ff\u0800\"", R"("\u07ff\u0800")"},
      {"日本", "\"日本\"", R"("\u65e5\u672c")"},
      {"\uffff", "\"\uffff\"", R"("\uffff")"},
      {"\U0001F600", "\"\U0001F600\"", R"("\ud83d\ude00")"},
      {"\U00010000\U0010FFFF", "\"\U00010000\U0010FFFF\"", R"("\ud800\udc00\udbff\udfff")"},
      {"x\u00e9\"\U0001F600\n", "\"x\u00e9\\\"\U0001F600\\n\"", R"("x\u00e9\"\ud83d\ude00\n")"},
      // Bytes that are not UTF-8 cannot come from the parser; escaping turns them into U+FFFD.
      {"a\xff" "b\xe2\x82", "\"a\xff" "b\xe2\x82\"", R"("a\ufffdb\ufffd\ufffd")"},
  };
  return cases;
}

TEST(JSONPrintTest, StringEscapes) {
  for (const auto& c : escapeCases()) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(JSON(c.text).pythonText(std::nullopt, false), c.plain);
    EXPECT_EQ(JSON(c.text).pythonText(std::nullopt, true), c.ascii);
    // Keys are quoted the same way.
    EXPECT_EQ(JSON::object({{c.text, 1}}).pythonText(std::nullopt, true), "{" + c.ascii + ": 1}");
  }
}

// Plain text is scanned several bytes at a time: each escape, at every
// offset of such a stretch and with plain text after it, is still found.
TEST(JSONPrintTest, StringEscapesAtEveryOffset) {
  for (const auto& c : escapeCases()) {
    for (std::size_t offset = 0; offset < 17; ++offset) {
      SCOPED_TRACE(c.plain + " at " + std::to_string(offset));
      const std::string before(offset, 'a');
      const std::string after(17 - offset, 'z');
      const JSON text(before + c.text + after);
      const auto framed = [&](const std::string& quoted) {
        return "\"" + before + quoted.substr(1, quoted.size() - 2) + after + "\"";
      };
      EXPECT_EQ(text.pythonText(std::nullopt, false), framed(c.plain));
      EXPECT_EQ(text.pythonText(std::nullopt, true), framed(c.ascii));
    }
  }
}

// Plain text is copied a word at a time as it is scanned: a text that ends
// in an escape, or in a part of a word, after any length of plain text,
// comes out whole.
TEST(JSONPrintTest, StringEscapesAtTheEnd) {
  for (const auto& c : escapeCases()) {
    for (std::size_t length = 0; length < 25; ++length) {
      SCOPED_TRACE(c.plain + " after " + std::to_string(length));
      const std::string before(length, 'a');
      const JSON text(before + c.text);
      EXPECT_EQ(text.pythonText(std::nullopt, false), "\"" + before + c.plain.substr(1));
      EXPECT_EQ(text.pythonText(std::nullopt, true), "\"" + before + c.ascii.substr(1));
      EXPECT_EQ(JSON(before).pythonText(std::nullopt, true), "\"" + before + "\"");
    }
  }
}

TEST(JSONPrintTest, Floats) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    std::string text;
  };
  const Case cases[] = {
      {1e17, "1e+17"},
      {1e15, "1000000000000000.0"},
      {9007199254740992.0, "9007199254740992.0"},
      {1e16, "1e+16"},
      {18014398509481984.0, "1.8014398509481984e+16"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {0.00012345, "0.00012345"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-0.0, "-0.0"},
      {0.0, "0.0"},
      {1.0, "1.0"},
      {-1.0, "-1.0"},
      {0.1, "0.1"},
      {2.5, "2.5"},
      {100.0, "100.0"},
      {123.456, "123.456"},
      {-123.456, "-123.456"},
      {123456789.125, "123456789.125"},
      {0.001234, "0.001234"},
      {1.5e-07, "1.5e-07"},
      {-1.5e-07, "-1.5e-07"},
      {1.2345e+20, "1.2345e+20"},
      {1e22, "1e+22"},
      {1e100, "1e+100"},
      {1e-100, "1e-100"},
      {-1.5e300, "-1.5e+300"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
      {9.223372036854776e+18, "9.223372036854776e+18"},
      {1234567890123456.7, "1234567890123456.8"},
      {std::nan(""), "NaN"},
      {inf, "Infinity"},
      {-inf, "-Infinity"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JSON::pythonFloat(c.value), c.text);
    EXPECT_EQ(JSON(c.value).pythonText(), c.text);
  }
}

// Every finite double prints in a form that reads back to the same bits.
TEST(JSONPrintTest, FloatsReadBackExactly) {
  std::mt19937_64 random(20240601);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    const std::string text = JSON::pythonFloat(value);
    const JSON back = JSON::parse(text);
    ASSERT_EQ(back.kind(), JSON::Kind::real) << text;
    std::uint64_t backBits;
    const double backValue = *back.doubleValue();
    std::memcpy(&backBits, &backValue, sizeof backBits);
    ASSERT_EQ(backBits, bits) << text;
  }
}

TEST(JSONPrintTest, ParsedTextPrintsBack) {
  const std::string compact =
      R"({"id": "r-1", "n": [1, -2.5, 1e-07, true, null], "s": "a\"b\\c\u0000\u00e9", "o": {}})";
  EXPECT_EQ(JSON::parse(compact).pythonText(std::nullopt, true), compact);
  EXPECT_EQ(JSON::parse(JSON::parse(compact).pythonText(3)), JSON::parse(compact));
}

}  // namespace
}  // namespace pendrel
