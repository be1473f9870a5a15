// The JSON parser: lenient numbers, strings and escapes, layout, every failure and its offset.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "core/engine/base/error.h"
#include "core/engine/base/json.h"
#include "core/engine/base/json_events.h"
#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

using namespace std::string_literals;

// The message of the failure, or "" when the input parses.
std::string parseFailure(std::string_view input, bool decimalFloats = false) {
  return test::errorMessage([&] { JSON::parse(input, decimalFloats); });
}

// The events of a streamed member written down one after another.
class Recorder final : public JSONEvents {
 public:
  std::string trace;
  void beginObject() override { trace += "{"; }
  void key(std::string_view key) override { trace.append(key).append(":"); }
  void endObject() override { trace += "} "; }
  void beginArray() override { trace += "["; }
  void endArray() override { trace += "] "; }
  void text(std::string_view text) override { trace.append("'").append(text).append("' "); }
  void number(std::string_view token) override { trace.append(token).append(" "); }
  void boolean(bool value) override { trace += value ? "true " : "false "; }
  void null() override { trace += "null "; }
};

// The message of a streamed parse's failure, or "" when the input parses.
std::string streamedFailure(std::string_view input) {
  Recorder recorder;
  return test::errorMessage([&] { parseStreamingMember(input, false, "m", recorder); });
}

TEST(JSONParseTest, Values) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string input;
    JSON expected;
  };
  const Case cases[] = {
      {"007", JSON(7)},
      {"-0", JSON(0)},
      {"1.0", JSON(1.0)},
      {"+1", JSON(1.0)},
      {".5", JSON(0.5)},
      {"5.", JSON(5.0)},
      {"-.5", JSON(-0.5)},
      {"1e5", JSON(100000.0)},
      {"1E+2", JSON(100.0)},
      {"2.5e-3", JSON(0.0025)},
      {"999999999999999999", JSON(999999999999999999LL)},
      {"-999999999999999999", JSON(-999999999999999999LL)},
      {"1000000000000000000", JSON(1000000000000000000LL)},
      {"0000000000000000001", JSON(1)},
      {"9223372036854775807", JSON(9223372036854775807LL)},
      {"-9223372036854775808", JSON(std::numeric_limits<long long>::min())},
      {"9223372036854775808", JSON(9223372036854775808.0)},
      {"-9223372036854775809", JSON(-9223372036854775808.0)},
      {"123456789012345678901234567890", JSON(1.2345678901234568e29)},
      {"1e400", JSON(inf)},
      {"-1e400", JSON(-inf)},
      {"1e-400", JSON(0.0)},
      {"5e-324", JSON(5e-324)},
      {"0.1", JSON(0.1)},
      {" \t\r\n 12 \n", JSON(12)},
      {"true", JSON(true)},
      {"false", JSON(false)},
      {"null", JSON()},
      {"[]", JSON::array()},
      {"[ ]", JSON::array()},
      {"{}", JSON::object()},
      {"{ \n}", JSON::object()},
      {"[1, [2, {\"x\": []}], \"s\", null]",
       JSON::array({1, JSON::array({2, JSON::object({{"x", JSON::array()}})}), "s", nullptr})},
      {"{ \"a\" : 1 , \"b\" :[true,false] }",
       JSON::object({{"a", 1}, {"b", JSON::array({true, false})}})},
      {R"("")", JSON("")},
      {R"("\"\\\/\b\f\n\r\t")", JSON("\"\\/\b\f\n\r\t")},
      {R"("\u00e9\u00E9")", JSON("\u00e9\u00e9")},
      {"\"\u00e9\u65e5\U0001F600\"", JSON("\u00e9\u65e5\U0001F600")},
      {R"("\ud83d\ude00")", JSON("\U0001F600")},
      {R"("\uD83D\uDE00x")", JSON("\U0001F600x")},
      {R"("\ud83d\u0041")", JSON("\uFFFDA")},
      {R"("\ud83d\ud83d\ude00")", JSON("\uFFFD\U0001F600")},
      {R"("\ud83d")", JSON("\uFFFD")},
      {R"("\ud83dx")", JSON("\uFFFDx")},
      {R"("\ud83d\n")", JSON("\uFFFD\n")},
      {R"("\ude00\ud83d")", JSON("\uFFFD\uFFFD")},
      {R"("a\u0000b")", JSON("a\0b"s)},
      {"\"\x7f\"", JSON("\x7f")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(JSON::tryParse(c.input), std::optional<JSON>(c.expected));
    EXPECT_TRUE(JSON::isValid(c.input));
    const JSON result = JSON::parse(c.input);
    EXPECT_EQ(result.kind(), c.expected.kind());
    EXPECT_EQ(result, c.expected);
    if (c.expected.string()) {
      EXPECT_EQ(*result.string(), *c.expected.string());
    }
  }
}

TEST(JSONParseTest, LargeIntegerReadsAsNearestDouble) {
  const JSON big = JSON::parse("9223372036854775808");
  EXPECT_EQ(big.kind(), JSON::Kind::real);
  EXPECT_EQ(big.pythonText(), "9.223372036854776e+18");
  EXPECT_EQ(JSON::parse("1e5").pythonText(), "100000.0");
  EXPECT_EQ(JSON::parse("1.0").intValue(), 1);
  EXPECT_TRUE(std::signbit(*JSON::parse("-0.0").doubleValue()));
  EXPECT_TRUE(std::signbit(*JSON::parse("-1e-400").doubleValue()));
}

TEST(JSONParseTest, DuplicateKeysKeepFirstPositionAndLastValue) {
  const JSON result = JSON::parse(R"({"a":1,"b":2,"a":3})");
  ASSERT_NE(result.pairs(), nullptr);
  const JSON::Object& pairs = *result.pairs();
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].first, "a");
  EXPECT_EQ(pairs[0].second, JSON(3));
  EXPECT_EQ(pairs[1].first, "b");
  EXPECT_EQ(pairs[1].second, JSON(2));
}

// Large objects find earlier keys through an index; the outcome must not change.
TEST(JSONParseTest, DuplicateKeysInLargeObjects) {
  std::string text = "{";
  JSON expected = JSON::object();
  for (int i = 0; i < 100; ++i) {
    text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    expected.set("k" + std::to_string(i), i);
  }
  text += R"("k5":"five","k70":"seventy","new":1,"k99":null,"new":2})";
  expected.set("k5", "five");
  expected.set("k70", "seventy");
  expected.set("new", 2);
  expected.set("k99", nullptr);
  const JSON result = JSON::parse(text);
  EXPECT_EQ(result.pythonText(std::nullopt), expected.pythonText(std::nullopt));
  ASSERT_EQ(result.pairs()->size(), 101u);
  EXPECT_EQ((*result.pairs())[5].second, JSON("five"));
  EXPECT_EQ((*result.pairs())[100].first, "new");
}

TEST(JSONParseTest, KeysKeepDocumentOrder) {
  const JSON result = JSON::parse(R"({"z":1,"a":2,"m":3})");
  EXPECT_EQ(result.pythonText(std::nullopt), R"({"z": 1, "a": 2, "m": 3})");
}

TEST(JSONParseTest, DecimalMode) {
  struct Case {
    std::string input;
    JSON expected;
  };
  const Case cases[] = {
      {"19.90", JSON::decimal("19.90")},
      {"1e3", JSON::decimal("1e3")},
      {"+2", JSON::decimal("+2")},
      {"-0.000", JSON::decimal("-0.000")},
      {".5", JSON::decimal(".5")},
      {"20", JSON(20)},
      {"-7", JSON(-7)},
      {"99999999999999999999", JSON(1e20)},
      {R"({"amount": 1.50, "n": [2, 0.1]})",
       JSON::object({{"amount", JSON::decimal("1.50")},
                     {"n", JSON::array({2, JSON::decimal("0.1")})}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const JSON result = JSON::parse(c.input, true);
    EXPECT_EQ(result.kind(), c.expected.kind());
    EXPECT_EQ(result, c.expected);
  }
  EXPECT_EQ(JSON::parse("19.90", true).decimalText(), "19.90");
  EXPECT_EQ(JSON::parse("99999999999999999999", true).kind(), JSON::Kind::real);
  EXPECT_EQ(JSON::parse("19.90").kind(), JSON::Kind::real);
  EXPECT_EQ(parseFailure("1.2.3", true), "Invalid JSON: Expecting value at offset 5");
}

TEST(JSONParseTest, Failures) {
  struct Case {
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {"", "Invalid JSON: Expecting value at offset 0"},
      {"  ", "Invalid JSON: Expecting value at offset 2"},
      {"NaN", "Invalid JSON: Expecting value at offset 0"},
      {"Infinity", "Invalid JSON: Expecting value at offset 0"},
      {"-Infinity", "Invalid JSON: Expecting value at offset 1"},
      {"[1,]", "Invalid JSON: Expecting value at offset 3"},
      {"[1 2]", "Invalid JSON: Expecting ',' delimiter at offset 3"},
      {"{1:2}", "Invalid JSON: Expecting property name at offset 1"},
      {R"({"a":1,})", "Invalid JSON: Expecting property name at offset 7"},
      {R"({"a" 1})", "Invalid JSON: Expecting ':' at offset 5"},
      {"1 2", "Invalid JSON: Extra data at offset 2"},
      {"nullx", "Invalid JSON: Extra data at offset 4"},
      {"tru", "Invalid JSON: Expecting value at offset 0"},
      {"1.2.3", "Invalid JSON: Expecting value at offset 5"},
      {R"("abc)", "Invalid JSON: Unterminated string at offset 4"},
      {R"("a\x")", "Invalid JSON: Invalid \\escape at offset 4"},
      {R"("\u12")", "Invalid JSON: Invalid \\uXXXX escape at offset 3"},
      // Literals and stray bytes.
      {"fals", "Invalid JSON: Expecting value at offset 0"},
      {"[nul]", "Invalid JSON: Expecting value at offset 1"},
      {"True", "Invalid JSON: Expecting value at offset 0"},
      {"]", "Invalid JSON: Expecting value at offset 0"},
      {"\x01", "Invalid JSON: Expecting value at offset 0"},
      {"\xEF\xBB\xBF" "1", "Invalid JSON: Expecting value at offset 0"},
      {"\f1", "Invalid JSON: Expecting value at offset 0"},
      {"\xC3\xA9", "Invalid JSON: Expecting value at offset 0"},
      {"truex", "Invalid JSON: Extra data at offset 4"},
      {"[1]x", "Invalid JSON: Extra data at offset 3"},
      {"{} {}", "Invalid JSON: Extra data at offset 3"},
      {"12abc", "Invalid JSON: Extra data at offset 2"},
      // Number tokens that do not read: the offset is the end of the run.
      {"-", "Invalid JSON: Expecting value at offset 1"},
      {"-x", "Invalid JSON: Expecting value at offset 1"},
      {"1e", "Invalid JSON: Expecting value at offset 2"},
      {"1e+", "Invalid JSON: Expecting value at offset 3"},
      {"1-2", "Invalid JSON: Expecting value at offset 3"},
      {"--1", "Invalid JSON: Expecting value at offset 3"},
      {"+-1", "Invalid JSON: Expecting value at offset 3"},
      {"-+1", "Invalid JSON: Expecting value at offset 3"},
      {"++1", "Invalid JSON: Expecting value at offset 3"},
      {".", "Invalid JSON: Expecting value at offset 1"},
      {"e5", "Invalid JSON: Expecting value at offset 2"},
      {"[1.e]", "Invalid JSON: Expecting value at offset 4"},
      // Arrays and objects cut short or malformed.
      {"[", "Invalid JSON: Expecting value at offset 1"},
      {"[1", "Invalid JSON: Expecting ',' delimiter at offset 2"},
      {"[1 ", "Invalid JSON: Expecting ',' delimiter at offset 3"},
      {"[,1]", "Invalid JSON: Expecting value at offset 1"},
      {"[1:2]", "Invalid JSON: Expecting ',' delimiter at offset 2"},
      {"{", "Invalid JSON: Expecting property name at offset 1"},
      {"{ ", "Invalid JSON: Expecting property name at offset 2"},
      {"{'a':1}", "Invalid JSON: Expecting property name at offset 1"},
      {R"({"a")", "Invalid JSON: Expecting ':' at offset 4"},
      {R"({"a":)", "Invalid JSON: Expecting value at offset 5"},
      {R"({"a":1)", "Invalid JSON: Expecting ',' delimiter at offset 6"},
      {R"({"a":1 "b":2})", "Invalid JSON: Expecting ',' delimiter at offset 7"},
      {R"({"a":1,)", "Invalid JSON: Expecting property name at offset 7"},
      {R"({"a":1, })", "Invalid JSON: Expecting property name at offset 8"},
      {R"({"a":1]})", "Invalid JSON: Expecting ',' delimiter at offset 6"},
      // Strings.
      {"\"", "Invalid JSON: Unterminated string at offset 1"},
      {"\"\\", "Invalid JSON: Unterminated string at offset 2"},
      {"[\"a\\\"]", "Invalid JSON: Unterminated string at offset 6"},
      {"\"a\tb\"", "Invalid JSON: Invalid control character at offset 2"},
      {"\"a\nb\"", "Invalid JSON: Invalid control character at offset 2"},
      {"\"ab\x1f\"", "Invalid JSON: Invalid control character at offset 3"},
      {"\"a\0b\""s, "Invalid JSON: Invalid control character at offset 2"},
      {R"("\a")", "Invalid JSON: Invalid \\escape at offset 3"},
      {R"("\U0041")", "Invalid JSON: Invalid \\escape at offset 3"},
      {R"("\u")", "Invalid JSON: Invalid \\uXXXX escape at offset 3"},
      {R"("\u12G4")", "Invalid JSON: Invalid \\uXXXX escape at offset 3"},
      {R"("\u+123")", "Invalid JSON: Invalid \\uXXXX escape at offset 3"},
      {R"("\u 123")", "Invalid JSON: Invalid \\uXXXX escape at offset 3"},
      {R"("\ud83d\u12zz")", "Invalid JSON: Invalid \\uXXXX escape at offset 9"},
      {R"("\ud83d\u12")", "Invalid JSON: Invalid \\uXXXX escape at offset 9"},
      {"\"\xff\"", "Invalid JSON: Invalid UTF-8"},
      {"\"\xc0\x80\"", "Invalid JSON: Invalid UTF-8"},
      {"\"\xe0\x80\x80\"", "Invalid JSON: Invalid UTF-8"},
      {"\"\xed\xa0\x80\"", "Invalid JSON: Invalid UTF-8"},
      {"\"\xf4\x90\x80\x80\"", "Invalid JSON: Invalid UTF-8"},
      {"\"\xe2\x82\"", "Invalid JSON: Invalid UTF-8"},
      {"\"\x80\"", "Invalid JSON: Invalid UTF-8"},
      {"{\"\xff\": 1}", "Invalid JSON: Invalid UTF-8"},
      {"\"abcdefghij\xe2\x82\xacklmnop\xf0\x9f\x98\"", "Invalid JSON: Invalid UTF-8"},
      // The string must close before its bytes are judged.
      {"\"\xff", "Invalid JSON: Unterminated string at offset 2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseFailure(c.input), c.message) << "input: " << c.input;
    // The same text fails without an exception where a caller only asks.
    EXPECT_EQ(JSON::tryParse(c.input), std::nullopt) << "input: " << c.input;
    EXPECT_FALSE(JSON::isValid(c.input)) << "input: " << c.input;
    // A streamed member fails as the whole parse does.
    const std::string inMember = R"({"a": [1], "m": )" + c.input + "}";
    EXPECT_EQ(streamedFailure(inMember), parseFailure(inMember)) << "input: " << c.input;
  }
}

TEST(JSONParseTest, StreamedMemberIsToldNotBuilt) {
  struct Case {
    std::string input;
    std::string trace;
    JSON built;
  };
  const Case cases[] = {
      {R"({"a": {"m": 1}, "m": [{"k\u0041": "v\n", "n": -1.5e3}, [], {}, true, false, null, 12], "z": "m"})",
       "[{kA:'v\n' n:-1.5e3 } [] {} true false null 12 ] ",
       JSON::object({{"a", JSON::object({{"m", 1}})}, {"m", JSON()}, {"z", "m"}})},
      {R"({"m": "x", "m": 2})", "'x' 2 ", JSON::object({{"m", JSON()}})},
      {R"({"a": 1})", "", JSON::object({{"a", 1}})},
      {R"([{"m": 1}])", "", JSON::array({JSON::object({{"m", 1}})})},
      {R"("m")", "", JSON("m")},
  };
  for (const auto& c : cases) {
    Recorder recorder;
    EXPECT_EQ(parseStreamingMember(c.input, false, "m", recorder), c.built) << c.input;
    EXPECT_EQ(recorder.trace, c.trace) << c.input;
  }
}

// Plain runs are scanned several bytes at a time: every kind of byte that ends a
// run must be found wherever it falls within a long string.
TEST(JSONParseTest, StringRunStopsAtEveryPosition) {
  for (std::size_t k = 0; k < 40; ++k) {
    SCOPED_TRACE(k);
    const std::string before(k, 'a');
    const std::string after(40 - k, 'b');
    const auto quoted = [&](std::string_view middle) {
      return "\"" + before + std::string(middle) + after + "\"";
    };
    EXPECT_EQ(JSON::parse(quoted("\\n")), JSON(before + "\n" + after));
    EXPECT_EQ(JSON::parse(quoted("\\u00e9")), JSON(before + "\u00e9" + after));
    EXPECT_EQ(JSON::parse(quoted("\u00e9\U0001F600")), JSON(before + "\u00e9\U0001F600" + after));
    EXPECT_EQ(JSON::parse(quoted("\x7f")), JSON(before + "\x7f" + after));
    EXPECT_EQ(parseFailure(quoted("\t")),
              "Invalid JSON: Invalid control character at offset " + std::to_string(k + 1));
    EXPECT_EQ(parseFailure(quoted("\x1f")),
              "Invalid JSON: Invalid control character at offset " + std::to_string(k + 1));
    EXPECT_EQ(parseFailure(quoted("\"")), "Invalid JSON: Extra data at offset " + std::to_string(k + 2));
    EXPECT_EQ(parseFailure(quoted("\xff")), "Invalid JSON: Invalid UTF-8");
    EXPECT_EQ(parseFailure(quoted("\xe2\x82")), "Invalid JSON: Invalid UTF-8");
    // A sequence cut short by an escape is malformed too.
    EXPECT_EQ(parseFailure(quoted("\xc3\\u00a9")), "Invalid JSON: Invalid UTF-8");
    EXPECT_EQ(parseFailure("\"" + before + "\xc3"), "Invalid JSON: Unterminated string at offset " +
                                                        std::to_string(k + 2));
    // Text that is valid UTF-8 throughout is stepped over without decoding:
    // what follows its sequences must still be found at its own offset.
    EXPECT_EQ(JSON::parse(quoted("\u00e9\\n\u20ac")), JSON(before + "\u00e9\n\u20ac" + after));
    EXPECT_EQ(parseFailure(quoted("\u00e9\t")),
              "Invalid JSON: Invalid control character at offset " + std::to_string(k + 3));
    EXPECT_EQ(parseFailure(quoted("\U0001F600\"")), "Invalid JSON: Extra data at offset " + std::to_string(k + 6));
    EXPECT_EQ(parseFailure("[" + quoted("\u00e9") + ", \"\xff\"]"), "Invalid JSON: Invalid UTF-8");
  }
}

TEST(JSONParseTest, NestingBound) {
  const auto nested = [](int depth, std::string_view open, std::string_view close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += "1";
    for (int i = 0; i < depth; ++i) text += close;
    return text;
  };
  const JSON deepest = JSON::parse(nested(512, "[", "]"));
  EXPECT_EQ(deepest.kind(), JSON::Kind::array);
  EXPECT_NO_THROW(JSON::parse(nested(512, "{\"k\":", "}")));
  EXPECT_EQ(parseFailure(nested(513, "[", "]")), "Invalid JSON: Nesting too deep at offset 512");
  EXPECT_EQ(parseFailure(nested(513, "{\"k\": ", "}")),
            "Invalid JSON: Nesting too deep at offset " + std::to_string(512 * 6));
  EXPECT_EQ(parseFailure(nested(256, "[{\"k\":", "}]") + nested(1, "[", "]")),
            "Invalid JSON: Extra data at offset " + std::to_string(256 * 6 + 1 + 256 * 2));
  // Closing levels frees them: many siblings at the limit are fine.
  std::string siblings = "[";
  for (int i = 0; i < 3; ++i) siblings += (i ? "," : "") + nested(511, "[", "]");
  siblings += "]";
  EXPECT_NO_THROW(JSON::parse(siblings));
  // A hostile depth fails cleanly instead of exhausting the stack.
  EXPECT_EQ(parseFailure(std::string(1000000, '[')), "Invalid JSON: Nesting too deep at offset 512");
}

// A thread's parses share their scratch room: what a failed or a huge
// document leaves there must not reach the next one.
TEST(JSONParseTest, EachDocumentStartsClean) {
  std::string huge = "[";
  for (int i = 0; i < 5000; ++i) huge += (i ? ",{\"k\":" : "{\"k\":") + std::to_string(i) + "}";
  huge += "]";
  const std::string before[] = {R"([1, {"a": [2, 3], "b": {"c": 4, "d": [5)", R"({"x": [1, 2, {"y": "\u00e9)", huge,
                                R"([[[{"p": 1}, {"q": 2}], 7], {"r": [8, 9)"};
  const std::string next = R"([10, {"e": [11, {"f": "g"}], "h": {}}, []])";
  for (const std::string& first : before) {
    try {
      JSON::parse(first);
    } catch (const EngineError&) {
    }
    EXPECT_EQ(JSON::parse(next).compactText(), R"([10,{"e":[11,{"f":"g"}],"h":{}},[]])") << first.substr(0, 40);
  }
  EXPECT_EQ(JSON::parse(huge).arrayValue()->size(), 5000U);
}

TEST(JSONParseTest, ThreadsParseApart) {
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &wrong] {
      const std::string text = "{\"thread\": " + std::to_string(t) + ", \"list\": [" + std::to_string(t) + ", {\"n\": \"" +
                               std::string(static_cast<std::size_t>(t + 1), 'x') + "\"}]}";
      const std::string expected = JSON::parse(text).compactText();
      for (int i = 0; i < 2000; ++i) {
        if (JSON::parse(text).compactText() != expected) ++wrong[static_cast<std::size_t>(t)];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace pendrel
