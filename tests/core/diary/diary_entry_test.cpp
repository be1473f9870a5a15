// Diary entries read through the person's edits, the page filter, and the timeline's rows.
#include "core/diary/diary_entry.h"

#include <gtest/gtest.h>

#include "core/diary/diary_timeline.h"
#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

DiaryEntry entry(DiaryContent content, DiaryEdits edits = {}) {
  return {"Atlas", "Acme", "2025-03-10", {1000, 2000, "UTC"}, 2000, 1, std::move(content), std::move(edits)};
}

DiaryContent content() {
  return {"Agent headline", "Agent summary", std::nullopt, "Outcomes", "Decisions", "Blockers", std::nullopt,
          std::vector<DiarySection>{{"Calls", "Call text", std::vector<DiarySource>{{"Doc", "https://doc.example"}}},
                                    {"Empty", "", std::nullopt},
                                    {"Linked", "", std::vector<DiarySource>{{"PR", "https://pr.example"}}}},
          std::nullopt};
}

std::vector<std::string> titles(const std::vector<DiarySection>& sections) {
  std::vector<std::string> list;
  for (const auto& section : sections) list.push_back(section.title + "=" + section.text);
  return list;
}

TEST(DiaryEntryTest, EarlyUntilTheEvidenceReachesTheWindowEnd) {
  DiaryEntry e = entry(content());
  EXPECT_FALSE(e.early());
  e.through = 1999;
  EXPECT_TRUE(e.early());
}

TEST(DiaryEntryTest, EditsWinEvenWhenEmpty) {
  EXPECT_EQ(entry(content()).headline(), "Agent headline");
  EXPECT_EQ(entry(content()).summary(), "Agent summary");
  EXPECT_EQ(entry(content()).standup(), "");
  const DiaryEntry edited = entry(content(), {{"headline", ""}, {"summary", "Mine"}, {"standup", "Spoken"}});
  EXPECT_EQ(edited.headline(), "");
  EXPECT_EQ(edited.summary(), "Mine");
  EXPECT_EQ(edited.standup(), "Spoken");
  DiaryContent withStandup = content();
  withStandup.standup = "Agent standup";
  EXPECT_EQ(entry(withStandup).standup(), "Agent standup");
}

TEST(DiaryEntryTest, CustomSectionsKeepSourcesAndAddThePersonsInKeyOrder) {
  const DiaryEntry e = entry(content(), {{"section/Zeta", "z"}, {"section/Calls", "Edited"}, {"section/Alpha", "a"}});
  const auto sections = e.customSections();
  EXPECT_EQ(titles(sections),
            (std::vector<std::string>{"Calls=Edited", "Empty=", "Linked=", "Alpha=a", "Zeta=z"}));
  EXPECT_EQ(sections[0].sources, content().sections->at(0).sources);
  EXPECT_EQ(sections[3].sources, std::nullopt);
}

TEST(DiaryEntryTest, DetailsShowFieldsAndSectionsWithTextOrSources) {
  EXPECT_EQ(titles(entry(content()).details()),
            (std::vector<std::string>{"What changed=Outcomes", "Decisions=Decisions", "Waiting on=Blockers",
                                      "Calls=Call text", "Linked="}));
  // An empty edit hides a field and a source-less section; white space does not.
  const DiaryEntry edited = entry(
      content(), {{"blockers", ""}, {"decisions", " "}, {"next_steps", "Mine"}, {"section/Calls", ""}, {"section/Linked", ""}});
  EXPECT_EQ(titles(edited.details()),
            (std::vector<std::string>{"What changed=Outcomes", "Decisions= ", "Suggested next=Mine", "Calls=",
                                      "Linked="}));
  const DiaryEntry hidden = entry(content(), {{"section/Extra", ""}});
  EXPECT_EQ(titles(hidden.customSections()).back(), "Extra=");
  EXPECT_EQ(titles(hidden.details()).back(), "Linked=");
}

TEST(DiaryEntryTest, EditsJSONIsAnObjectOfTexts) {
  const DiaryEdits edits{{"summary", "s"}, {"headline", ""}};
  EXPECT_EQ(DiaryEditsJSON::json(edits).compactText(), R"({"headline":"","summary":"s"})");
  EXPECT_EQ(DiaryEditsJSON::fromJSON(JSON::parse(R"({"summary": "s", "headline": ""})")), edits);
  EXPECT_EQ(test::errorMessage([] { DiaryEditsJSON::fromJSON(JSON::parse(R"({"summary": 1})")); }),
            R"(The edit "summary" must be a string)");
  EXPECT_EQ(test::errorMessage([] { DiaryEditsJSON::fromJSON(JSON::parse("[]")); }),
            "A diary edits map must be a JSON object");
}

TEST(DiaryEntryTest, PageFilterDropsEntriesWithoutClientWhenAClientIsGiven) {
  DiaryEntry atlas = entry(content());
  DiaryEntry beta = atlas;
  beta.project = "Beta";
  beta.client = std::nullopt;
  DiaryEntry zeta = atlas;
  zeta.project = "Zeta";
  zeta.client = "Other";
  const std::vector<DiaryEntry> all{zeta, beta, atlas};
  auto projects = [&](const std::optional<std::string>& client, const std::optional<std::string>& project) {
    std::vector<std::string> names;
    for (const auto& e : DiaryPageData(all, client, project).entries) names.push_back(e.project);
    return names;
  };
  EXPECT_EQ(projects(std::nullopt, std::nullopt), (std::vector<std::string>{"Zeta", "Beta", "Atlas"}));
  EXPECT_EQ(projects("Acme", std::nullopt), (std::vector<std::string>{"Atlas"}));
  EXPECT_EQ(projects(std::nullopt, "Beta"), (std::vector<std::string>{"Beta"}));
  EXPECT_EQ(projects("Acme", "Beta"), (std::vector<std::string>{}));
}

// Rows as short texts: "day 2025-03-05 (2)" or "quiet 2025-03-06..2025-03-08".
std::vector<std::string> timeline(const std::vector<std::string>& days, std::string_view from, std::string_view through) {
  std::vector<DiaryEntry> entries;
  for (const auto& day : days) {
    DiaryEntry e = entry(content());
    e.day = day;
    entries.push_back(e);
  }
  std::vector<std::string> rows;
  for (const auto& row : DiaryTimeline::rows(entries, Day::parse(from), Day::parse(through))) {
    rows.push_back(row.kind == DiaryTimeline::Row::Kind::day
                       ? row.id() + " (" + std::to_string(row.entries.size()) + ")"
                       : row.id() + ".." + row.to);
  }
  return rows;
}

TEST(DiaryTimelineTest, QuietRangesAroundDays) {
  using Rows = std::vector<std::string>;
  EXPECT_EQ(timeline({"2025-03-05"}, "2025-03-03", "2025-03-09"),
            (Rows{"quiet/2025-03-09..2025-03-09", "quiet/2025-03-06..2025-03-08", "2025-03-05 (1)",
                  "quiet/2025-03-03..2025-03-04"}));
  EXPECT_EQ(timeline({"2025-03-09", "2025-03-09"}, "2025-03-03", "2025-03-09"),
            (Rows{"2025-03-09 (2)", "quiet/2025-03-03..2025-03-08"}));
  EXPECT_EQ(timeline({}, "2025-03-09", "2025-03-09"), (Rows{"quiet/2025-03-09..2025-03-09"}));
  EXPECT_EQ(timeline({"2025-03-09"}, "2025-03-09", "2025-03-09"), (Rows{"2025-03-09 (1)"}));
  EXPECT_EQ(timeline({"2025-03-02", "2025-3-5", "2025-03-10"}, "2025-03-04", "2025-03-06"),
            (Rows{"quiet/2025-03-06..2025-03-06", "quiet/2025-03-04..2025-03-05"}));
  EXPECT_EQ(timeline({"2025-03-05"}, "2025-03-06", "2025-03-05"), (Rows{}));
  // Across a month end the walk counts calendar days.
  EXPECT_EQ(timeline({"2025-03-01"}, "2025-02-27", "2025-03-02"),
            (Rows{"quiet/2025-03-02..2025-03-02", "2025-03-01 (1)", "quiet/2025-02-27..2025-02-28"}));
}

}  // namespace
}  // namespace pendrel
