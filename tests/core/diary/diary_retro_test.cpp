// Retrospective content: its JSON form, its limits, its sources, and a saved retrospective read through edits.
#include "core/diary/diary_retro.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/core/diary/diary_samples.h"
#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

using test::link;
using test::repeated;

DiaryRetroContent valid() { return {"A quarter of imports", "It went well.", {}, {}, {}, {}, {}, {}}; }

TEST(DiaryRetroContentTest, JSONFormKeepsAbsentApartFromEmpty) {
  EXPECT_EQ(valid().json().compactText(), R"({"headline":"A quarter of imports","summary":"It went well."})");
  DiaryRetroContent full{"H", "S", "Hi", "Sh", "Open", "Ahead",
                         std::vector<DiarySection>{{"Risks", "r", std::vector<DiarySource>{link(1)}}},
                         std::vector<DiarySource>{link(2)}};
  EXPECT_EQ(DiaryRetroContent::fromJSON(JSON::parse(full.json().compactText())), full);
  EXPECT_EQ(full.json().compactText(),
            R"({"headline":"H","summary":"S","highlights":"Hi","shipped":"Sh","sections":[{"title":"Risks","text":"r",)"
            R"("sources":[{"title":"Link 1","url":"https://example.com/1"}]}],)"
            R"("sources":[{"title":"Link 2","url":"https://example.com/2"}],"still_open":"Open","looking_ahead":"Ahead"})");
  DiaryRetroContent empty = valid();
  empty.sections = std::vector<DiarySection>{};
  EXPECT_NE(empty, valid());
  EXPECT_EQ(DiaryRetroContent::fromJSON(JSON::parse(empty.json().compactText())), empty);
  EXPECT_EQ(test::errorMessage([] { DiaryRetroContent::fromJSON(JSON::parse(R"({"headline": "h"})")); }),
            R"("summary" must be a string)");
  EXPECT_EQ(test::errorMessage([] { DiaryRetroContent::fromJSON(JSON::parse(R"({"headline": "h", "summary": "s", "shipped": []})")); }),
            R"("shipped" must be a string)");
}

TEST(DiaryRetroContentTest, Limits) {
  using Change = std::function<void(DiaryRetroContent&)>;
  const std::pair<Change, bool> cases[] = {
      {[](DiaryRetroContent&) {}, true},
      {[](DiaryRetroContent& c) { c.headline = repeated("h", 250); }, true},
      {[](DiaryRetroContent& c) { c.headline = repeated("h", 251); }, false},
      {[](DiaryRetroContent& c) { c.headline = "  "; }, false},
      {[](DiaryRetroContent& c) { c.summary = "\t"; }, false},
      {[](DiaryRetroContent& c) { c.summary = repeated("s", 20000); }, true},
      {[](DiaryRetroContent& c) { c.shipped = repeated("s", 20000); }, true},
      {[](DiaryRetroContent& c) { c.shipped = repeated("s", 20001); }, false},
      {[](DiaryRetroContent& c) { c.lookingAhead = repeated(test::combining, 20001); }, false},
      {[](DiaryRetroContent& c) {
         c.sections = std::vector<DiarySection>(21, DiarySection{"", "", std::nullopt});
         for (std::size_t i = 0; i < 21; ++i) (*c.sections)[i].title = "S" + std::to_string(i);
       },
       false},
      {[](DiaryRetroContent& c) { c.sections = std::vector<DiarySection>{{"A", "x", {}}, {"A", "y", {}}}; }, false},
      {[](DiaryRetroContent& c) { c.sections = std::vector<DiarySection>{{" ", "x", {}}}; }, false},
      {[](DiaryRetroContent& c) { c.sections = std::vector<DiarySection>{{"A", repeated("t", 20000), {}}}; }, true},
      {[](DiaryRetroContent& c) {
         c.sections = std::vector<DiarySection>{{"A", "", std::vector<DiarySource>(150, link(1))}};
         c.sources = std::vector<DiarySource>(50, link(2));
       },
       true},
      {[](DiaryRetroContent& c) {
         c.sections = std::vector<DiarySection>{{"A", "", std::vector<DiarySource>(150, link(1))}};
         c.sources = std::vector<DiarySource>(51, link(2));
       },
       false},
      {[](DiaryRetroContent& c) { c.sources = std::vector<DiarySource>(201, link(1)); }, false},
      {[](DiaryRetroContent& c) { c.sources = std::vector<DiarySource>{{"x", "ftp://example.com"}}; }, false},
      {[](DiaryRetroContent& c) { c.sources = std::vector<DiarySource>{{"x", "mailto:a@b.c"}}; }, false},
      {[](DiaryRetroContent& c) { c.sources = std::vector<DiarySource>{{" ", "https://example.com"}}; }, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    DiaryRetroContent content = valid();
    cases[i].first(content);
    EXPECT_EQ(test::errorMessage([&] { content.validate(); }),
              cases[i].second ? "" : std::string(DiaryContent::invalidMessage))
        << "case " << i;
  }
}

TEST(DiaryRetroContentTest, AllSourcesTakesSectionsFirst) {
  const DiarySource a{"A", "https://a.example"};
  const DiarySource b{"B", "https://b.example"};
  DiaryRetroContent content = valid();
  content.sources = std::vector<DiarySource>{a, b};
  content.sections = std::vector<DiarySection>{{"S", "", std::nullopt}, {"T", "", std::vector<DiarySource>{b, b}}};
  EXPECT_EQ(content.allSources(), (std::vector<DiarySource>{b, a}));
}

TEST(DiaryRetroTest, ReadsThroughEdits) {
  DiaryRetroContent content = valid();
  content.highlights = "- One";
  content.stillOpen = "Waiting";
  content.sections = std::vector<DiarySection>{{"Risks", "Agent risks", std::vector<DiarySource>{link(1)}},
                                               {"Empty", "", std::nullopt}};
  DiaryRetro retro{std::nullopt, DiaryPeriod::parse("2026"), 1, content, {}, 0, true};
  EXPECT_EQ(retro.id(), "/2026");
  retro.project = "Acme";
  EXPECT_EQ(retro.id(), "Acme/2026");
  auto shown = [&] {
    std::vector<std::string> list;
    for (const auto& section : retro.details()) {
      list.push_back(section.title + "=" + section.text + (section.sources ? "+" : ""));
    }
    return list;
  };
  EXPECT_EQ(shown(), (std::vector<std::string>{"Highlights=- One", "Still open=Waiting", "Risks=Agent risks+"}));
  retro.edits = {{"highlights", ""}, {"section/Risks", "Mine"}, {"section/Extra", "Not a section"},
                 {"looking_ahead", "Next"}, {"headline", "Edited"}};
  EXPECT_EQ(shown(), (std::vector<std::string>{"Still open=Waiting", "Looking ahead=Next", "Risks=Mine+"}));
  EXPECT_EQ(retro.headline(), "Edited");
  EXPECT_EQ(retro.summary(), "It went well.");
}

}  // namespace
}  // namespace pendrel
