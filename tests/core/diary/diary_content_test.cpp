// Diary entry content: its JSON form, the validation limits in user-perceived characters, and the source check.
#include "core/diary/diary_content.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/core/diary/diary_samples.h"
#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

using test::combining;
using test::errorMessage;
using test::family;
using test::link;
using test::repeated;

DiaryContent valid() { return {"Shipped the importer", "It reads the old files.", {}, {}, {}, {}, {}, {}, {}}; }

DiaryContent full() {
  return {"Headline",
          "Summary",
          "Standup",
          "Outcomes",
          "Decisions",
          "Blockers",
          "Next",
          std::vector<DiarySection>{{"Calls", "Text", std::vector<DiarySource>{link(1)}}, {"Empty", "", std::nullopt}},
          std::vector<DiarySource>{link(2)}};
}

TEST(DiaryContentTest, WritesKeysInOrderWithNextStepsLast) {
  EXPECT_EQ(full().json().pythonText(std::nullopt),
            R"({"headline": "Headline", "summary": "Summary", "standup": "Standup", "outcomes": "Outcomes", )"
            R"("decisions": "Decisions", "blockers": "Blockers", "sections": [{"title": "Calls", "text": "Text", )"
            R"("sources": [{"title": "Link 1", "url": "https://example.com/1"}]}, {"title": "Empty", "text": ""}], )"
            R"("sources": [{"title": "Link 2", "url": "https://example.com/2"}], "next_steps": "Next"})");
  EXPECT_EQ(DiaryContent::fromJSON(full().json()), full());
  EXPECT_EQ(valid().json().pythonText(std::nullopt),
            R"({"headline": "Shipped the importer", "summary": "It reads the old files."})");
}

TEST(DiaryContentTest, AbsentAndEmptyStayApart) {
  const DiaryContent absent = DiaryContent::fromJSON(JSON::parse(R"({"headline": "h", "summary": "s"})"));
  const DiaryContent empty = DiaryContent::fromJSON(
      JSON::parse(R"({"headline": "h", "summary": "s", "sources": [], "sections": [], "standup": ""})"));
  EXPECT_FALSE(absent.sources);
  ASSERT_TRUE(empty.sources);
  EXPECT_TRUE(empty.sources->empty());
  EXPECT_NE(absent, empty);
  EXPECT_EQ(DiaryContent::fromJSON(JSON::parse(empty.json().compactText())), empty);
  EXPECT_EQ(empty.json().compactText(), R"({"headline":"h","summary":"s","standup":"","sections":[],"sources":[]})");
  // Null reads as absent; unknown keys are ignored.
  EXPECT_EQ(DiaryContent::fromJSON(JSON::parse(R"({"headline": "h", "summary": "s", "sources": null, "x": 1})")),
            absent);
  const DiarySection withList = DiarySection::fromJSON(JSON::parse(R"({"title": "t", "text": "", "sources": []})"));
  EXPECT_NE(withList, (DiarySection{"t", "", std::nullopt}));
}

TEST(DiaryContentTest, ReadingFailsOnMissingKeysWrongTypesAndUnreadableAddresses) {
  const std::pair<std::string, std::string> failures[] = {
      {R"({"summary": "s"})", R"("headline" must be a string)"},
      {R"({"headline": null, "summary": "s"})", R"("headline" must be a string)"},
      {R"({"headline": "h", "summary": "s", "standup": 3})", R"("standup" must be a string)"},
      {R"({"headline": "h", "summary": "s", "sources": {}})", R"("sources" must be a list)"},
      {R"({"headline": "h", "summary": "s", "sources": [{"title": "t"}]})", R"("url" must be a string)"},
      {R"({"headline": "h", "summary": "s", "sources": ["https://a.b"]})", "A diary source must be a JSON object"},
      {R"({"headline": "h", "summary": "s", "sections": [{"title": "t"}]})", R"("text" must be a string)"},
      {R"({"headline": "h", "summary": "s", "sources": [{"title": "t", "url": "https://a b"}]})",
       R"("url" must be a URL: 'https://a b')"},
      {R"({"headline": "h", "summary": "s", "sources": [{"title": "t", "url": "https://ä.example"}]})",
       R"("url" must be a URL: 'https://ä.example')"},
      {R"({"headline": "h", "summary": "s", "sources": [{"title": "t", "url": "http://[::1"}]})",
       R"("url" must be a URL: 'http://[::1')"},
      {"[]", "A diary entry must be a JSON object"},
  };
  for (const auto& [text, message] : failures) {
    EXPECT_EQ(errorMessage([&] { DiaryContent::fromJSON(JSON::parse(text)); }), message) << text;
  }
  // Addresses read as given and come back unchanged.
  const auto source = DiarySource::fromJSON(JSON::parse(R"({"title": "t", "url": "HTTPS://Example.com:443/a%20b?q#f"})"));
  EXPECT_EQ(source.url, "HTTPS://Example.com:443/a%20b?q#f");
  EXPECT_EQ(source.json()["url"], JSON("HTTPS://Example.com:443/a%20b?q#f"));
}

TEST(DiaryContentTest, SourceCheck) {
  const std::pair<std::string, bool> addresses[] = {
      {"https://example.com/a", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"hTTp://[::1]:8080/x?y#z", true},
      {"ftp://example.com/file", false},
      {"FTP://example.com/file", false},
      {"mailto:ann@example.com", false},
      {"file:///etc/passwd", false},
      {"https://ann:secret@example.com/", false},
      {"https://ann@example.com/", false},
      {"https://:secret@example.com/", false},
      {"https:///path", false},
      {"https:example.com", false},
      {"//example.com/a", false},
      {"/a/b", false},
      {"", false},
      {"https://example.com/" + repeated("a", 4076), true},  // 4096 characters
      {"https://example.com/" + repeated("a", 4077), false},
  };
  for (const auto& [url, valid] : addresses) {
    EXPECT_EQ((DiarySource{"Title", url}).isValid(), valid) << url;
  }
  EXPECT_FALSE((DiarySource{" \t", "https://example.com"}).isValid());
  EXPECT_TRUE((DiarySource{repeated(combining, 250), "https://example.com"}).isValid());
  EXPECT_FALSE((DiarySource{repeated(combining, 251), "https://example.com"}).isValid());
}

std::vector<DiarySection> sections(std::size_t count) {
  std::vector<DiarySection> list;
  for (std::size_t i = 0; i < count; ++i) list.push_back({"Section " + std::to_string(i), "", std::nullopt});
  return list;
}

// The entry's own sources and the sections' count together, duplicates included.
std::function<void(DiaryContent&)> sourced(std::size_t own, std::size_t inSection) {
  return [own, inSection](DiaryContent& c) {
    c.sources = std::vector<DiarySource>(own, link(1));
    c.sections = std::vector<DiarySection>{{"S", "", std::vector<DiarySource>(inSection, link(1))}};
  };
}

TEST(DiaryContentTest, ValidationLimits) {
  using Change = std::function<void(DiaryContent&)>;
  const std::pair<Change, bool> cases[] = {
      {[](DiaryContent&) {}, true},
      {[](DiaryContent& c) { c.headline = repeated("h", 250); }, true},
      {[](DiaryContent& c) { c.headline = repeated("h", 251); }, false},
      {[](DiaryContent& c) { c.headline = repeated(combining, 250); }, true},
      {[](DiaryContent& c) { c.headline = repeated(combining, 251); }, false},
      {[](DiaryContent& c) { c.headline = repeated(family, 250); }, true},
      {[](DiaryContent& c) { c.headline = repeated(family, 251); }, false},
      // Counted as given: surrounding white space counts.
      {[](DiaryContent& c) { c.headline = " " + repeated("h", 249) + " "; }, false},
      {[](DiaryContent& c) { c.headline = " \t\u2003"; }, false},
      {[](DiaryContent& c) { c.headline = "\x1c"; }, false},
      {[](DiaryContent& c) { c.summary = "\n"; }, false},
      {[](DiaryContent& c) { c.summary = repeated("s", 12000); }, true},
      {[](DiaryContent& c) { c.summary = repeated("s", 12001); }, false},
      {[](DiaryContent& c) { c.standup = repeated("s", 12001); }, false},
      {[](DiaryContent& c) { c.outcomes = repeated(family, 12000); }, true},
      {[](DiaryContent& c) { c.nextSteps = repeated(combining, 12001); }, false},
      {[](DiaryContent& c) { c.blockers = ""; }, true},
      {[](DiaryContent& c) { c.sections = sections(20); }, true},
      {[](DiaryContent& c) { c.sections = sections(21); }, false},
      {[](DiaryContent& c) { c.sections = {{{"Calls", "a", {}}, {"Calls", "b", {}}}}; }, false},
      {[](DiaryContent& c) { c.sections = {{{"Calls", "a", {}}, {"calls", "b", {}}}}; }, true},
      {[](DiaryContent& c) { c.sections = {{{"Calls", "a", {}}, {"Calls ", "b", {}}}}; }, true},
      {[](DiaryContent& c) { c.sections = {{{" ", "a", {}}}}; }, false},
      {[](DiaryContent& c) { c.sections = {{{repeated(combining, 100), "", {}}}}; }, true},
      {[](DiaryContent& c) { c.sections = {{{repeated(combining, 101), "", {}}}}; }, false},
      {[](DiaryContent& c) { c.sections = {{{"S", repeated("t", 12001), {}}}}; }, false},
      {sourced(60, 40), true},
      {sourced(60, 41), false},
      {sourced(101, 0), false},
      {[](DiaryContent& c) { c.sources = {{{"FTP", "ftp://example.com"}}}; }, false},
      {[](DiaryContent& c) { c.sections = {{{"S", "", {{{"Mail", "mailto:a@b.c"}}}}}}; }, false},
      {[](DiaryContent& c) { c.sources = {{{"Caps", "HTTPS://EXAMPLE.COM"}}}; }, true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    DiaryContent content = valid();
    cases[i].first(content);
    EXPECT_EQ(errorMessage([&] { content.validate(); }),
              cases[i].second ? "" : std::string(DiaryContent::invalidMessage))
        << "case " << i;
  }
}

TEST(DiaryContentTest, AllSourcesTakesOwnSourcesFirstAndEachOnce) {
  const DiarySource a{"A", "https://a.example"};
  const DiarySource b{"B", "https://b.example"};
  const DiarySource sameAddress{"A again", "https://a.example"};
  DiaryContent content = valid();
  content.sections = std::vector<DiarySection>{{"S", "", std::vector<DiarySource>{a, sameAddress}}, {"T", "", {}}};
  content.sources = std::vector<DiarySource>{a, b, a};
  EXPECT_EQ(content.allSources(), (std::vector<DiarySource>{a, b, sameAddress}));
  EXPECT_TRUE(valid().allSources().empty());
}

TEST(DiaryContentTest, FieldsTable) {
  const DiaryContent content = full();
  std::vector<std::string> rows;
  for (const auto& field : DiaryContent::fields) {
    rows.push_back(std::string(field.key) + "/" + std::string(field.title) + "/" + *(content.*field.field));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"outcomes/What changed/Outcomes", "decisions/Decisions/Decisions",
                                            "blockers/Waiting on/Blockers", "next_steps/Suggested next/Next"}));
}

}  // namespace
}  // namespace pendrel
