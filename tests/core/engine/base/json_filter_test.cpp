// Tapes parsed through a filter against the whole parse: the same failures with the same messages, and the whole value cut down by the filter.
#include "core/engine/base/json_filter.h"

#include <gtest/gtest.h>

#include "core/engine/base/error.h"
#include "core/engine/base/json_tape.h"

namespace pendrel {
namespace {

const JSONFilter& sample() {
  static const JSONFilter inner{{{"keep", nullptr}}};
  static const JSONFilter kinds{{{"keep", nullptr}}, true};
  static const JSONFilter record{
      {{"type", nullptr}, {"list", &inner}, {"nested", &inner}, {"whole", nullptr}, {"kind", &kinds}}};
  return record;
}

// The value printed, or the failure's message.
std::string outcome(const std::function<JSON()>& parse) {
  try {
    return parse().pythonText(std::nullopt);
  } catch (const EngineError& error) {
    return std::string("error: ") + error.what();
  }
}

// The tree a tape's view stands for, or the failure's message.
std::string tapeOutcome(const std::string& text, const JSONFilter* filter) {
  JSONTape tape;
  return outcome([&] { return tape.parse(text, filter).json(); });
}

TEST(JSONFilterTest, AgreesWithTheWholeParse) {
  const std::vector<std::string> texts = {
      R"({"type": "a", "text": "long \"skipped\" text \u00e9\ud83d\ude00", "whole": {"x": [1, 2.5, null]}})",
      R"({"list": [{"keep": 1, "drop": 2}, 3, "s", [{"keep": {"drop": 1}}]], "nested": {"keep": [1], "drop": {}}})",
      R"({"type": 1, "type": 2, "skip": 0, "whole": true, "type": 3})",
      R"({"nested": "not an object", "list": {"keep": true}})",
      R"({"kind": "text \n dropped", "list": "kept"})", R"({"kind": ["a", {"keep": "b", "c": "d"}, ["e"], 1]})",
      R"({"kind": "bad \x escape"})", "{\"kind\": \"\xC3\x28\"}",
      R"([{"type": 1}, {"other": 2}])",
      R"("just a string")", "12", "-0.5e3", " {} \r\n",
      // Failures inside members that are passed over must still fail, at the same offset.
      R"({"skip": "unterminated)", R"({"skip": "bad \x escape"})", R"({"skip": "\ud83d\u12"})",
      "{\"skip\": \"tab\there\"}", "{\"skip\": \"\xC3\x28\"}", R"({"skip": [1, 2,]})", R"({"skip": {"a" 1}})",
      R"({"skip": tru})", R"({"skip": -})", R"({"skip": 1}  x)", R"({"skip": {"a": 1,}})", R"({"skip": 1,})",
      std::string(600, '[') + std::string(600, ']'), "{\"skip\": " + std::string(600, '[') + std::string(600, ']') + "}",
      "", "  ", R"({"type": "a",)",
  };
  for (const std::string& text : texts) {
    const std::string whole = outcome([&] { return filtered(JSON::parse(text), sample()); });
    EXPECT_EQ(tapeOutcome(text, &sample()), whole) << text;
    EXPECT_EQ(tapeOutcome(text, nullptr), outcome([&] { return JSON::parse(text); })) << text;
    JSONTape tape;
    const std::optional<JSONView> tried = tape.tryParse(text, &sample());
    EXPECT_EQ(tried ? tried->json().pythonText(std::nullopt) : "error", whole.starts_with("error") ? "error" : whole)
        << text;
  }
  JSONTape tape;
  EXPECT_EQ(tape.parse(texts[0], &sample()).json(), JSON::parse(R"({"type": "a", "whole": {"x": [1, 2.5, null]}})"));
  EXPECT_EQ(tapeOutcome(texts[2], &sample()), R"({"type": 3, "whole": true})");
  // Texts where only the kind counts come out empty, a kept member's text whole.
  EXPECT_EQ(tapeOutcome(texts[4], &sample()), R"({"kind": "", "list": "kept"})");
  EXPECT_EQ(tapeOutcome(texts[5], &sample()), R"({"kind": ["", {"keep": "b"}, [""], 1]})");
}

// A member that is passed over is checked in blocks of bytes: whatever ends,
// escapes or breaks its string must be found wherever it falls in a block,
// also where a run of backslashes or an escape crosses from one block into
// the next, and where the input ends inside the string.
TEST(JSONFilterTest, PassedOverStringsAgreeAtEveryPosition) {
  std::vector<std::string> middles = {
      "\\n",     "\\\\",    "\\\"",      "\\\\\\\"", "\\\\\\\\\"", "\\\\\\\\\\\"", "\\u00e9",
      "\\ud83d\\ude00", "\\ud83d\\u12", "\\u12", "\\x",  "\\\t",     "\t",        "\x1f",
      "\\",       "\"",       "\u00e9\U0001F600", "\xff",  "\xe2\x82", "\xc3\\u00a9", "\\/\\b\\f\\r\\t",
  };
  // Runs of backslashes longer than a block, odd and even, before a quote.
  for (const std::size_t run : {63, 64, 65, 130}) middles.push_back(std::string(run, '\\') + "\"");
  for (std::size_t k = 0; k < 140; ++k) {
    const std::string before(k, 'a');
    for (const std::string& middle : middles) {
      for (const std::string& after : {std::string(150 - k, 'b'), std::string(3, 'c'), std::string()}) {
        for (const std::string& ending : {std::string("\"}"), std::string()}) {
          const std::string text = R"({"type": 1, "skip": ")" + before + middle + after + ending;
          const std::string whole = outcome([&] { return filtered(JSON::parse(text), sample()); });
          ASSERT_EQ(tapeOutcome(text, &sample()), whole) << "at " << k << ": " << text;
          ASSERT_EQ(JSON::isValid(text), !whole.starts_with("error")) << "at " << k << ": " << text;
        }
      }
    }
  }
}

// A passed-over string's UTF-8 is judged block by block as its end is
// found: a sequence, well-formed or not, that crosses the edge of a 16-, 32-
// or 64-byte block, or that the closing quote or the end of the input cuts
// short, is judged as the whole parse judges it. Bytes after the closing
// quote are not the string's.
TEST(JSONFilterTest, PassedOverStringsJudgeUTF8AcrossBlockEdges) {
  const std::vector<std::pair<std::string, bool>> sequences = {
      {"\xC3\xA9", true},           {"\xE2\x82\xAC", true},     {"\xF0\x9F\x98\x80", true},
      {"\xC3", false},              {"\xE2\x82", false},        {"\xF0\x9F\x98", false},
      {"\x80", false},              {"\xC0\xAF", false},        {"\xE0\x80\xAF", false},
      {"\xED\xA0\x80", false},      {"\xF4\x90\x80\x80", false}, {"\xFF", false},
  };
  const std::string invalid = "error: Invalid JSON: Invalid UTF-8";
  for (const std::size_t edge : {16, 32, 64, 96, 128}) {
    for (std::size_t at = edge - 4; at <= edge + 1; ++at) {
      for (const auto& [sequence, wellFormed] : sequences) {
        // Ended by more text, by the closing quote at once, by a quote that is
        // the input's last byte, and by the end of the input inside the string.
        const std::vector<std::pair<std::string, bool>> endings = {
            {std::string(70, 'x') + "\"}", true}, {"\"}", true}, {"\"", true}, {"", false}};
        for (const auto& [ending, closed] : endings) {
          const std::string text = R"({"skip": ")" + std::string(at, 'a') + sequence + ending;
          const std::string whole = outcome([&] { return filtered(JSON::parse(text), sample()); });
          const std::string tape = tapeOutcome(text, &sample());
          ASSERT_EQ(tape, whole) << "at " << at << ": " << text;
          ASSERT_EQ(JSON::isValid(text), !whole.starts_with("error")) << "at " << at << ": " << text;
          if (closed) {
            ASSERT_EQ(tape == invalid, !wellFormed) << "at " << at << ": " << text;
          }
        }
        // A byte after the closing quote is out of place, not bad UTF-8 of the string.
        const std::string stray = R"({"skip": ")" + std::string(at, 'a') + "\"" + sequence + "}";
        const std::string misplaced = outcome([&] { return JSON::parse(stray); });
        ASSERT_TRUE(misplaced.starts_with("error: Invalid JSON: Expecting ',' delimiter")) << misplaced;
        ASSERT_EQ(tapeOutcome(stray, &sample()), misplaced) << "at " << at << ": " << stray;
      }
    }
  }
}

// Members are looked up by their length and first byte first: members that
// share those, and keys that share them with a member, are still told apart.
TEST(JSONFilterTest, FindsMembersThatShareLengthAndFirstByte) {
  const JSONFilter filter{{{"ab", nullptr}, {"ac", nullptr}, {"b", nullptr}, {"", nullptr}, {"ab", &sample()}}};
  const std::vector<std::pair<std::string, int>> cases = {
      {"ab", 0}, {"ac", 1}, {"b", 2}, {"", 3}, {"ad", -1}, {"a", -1}, {"abc", -1}, {"[x", -1}, {"c", -1},
  };
  for (const auto& [key, index] : cases) {
    const JSONFilter::Member* found = filter.find(key);
    EXPECT_EQ(found == nullptr ? -1 : static_cast<int>(found - filter.members.data()), index) << key;
  }
  const std::string text = R"({"ad": 1, "ac": 2, "ab": 3, "[x": 4, "ab": 5, "b": 6})";
  EXPECT_EQ(tapeOutcome(text, &filter), R"({"ac": 2, "ab": 5, "b": 6})");
}

}  // namespace
}  // namespace pendrel
