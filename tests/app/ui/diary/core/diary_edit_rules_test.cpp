// The editors' fields and how what the person types becomes the edits map that is saved.
#include "app/ui/diary/core/diary_edit_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace pendrel {
namespace {

DiaryEntry entry() {
  DiaryEntry made;
  made.project = "Atlas";
  made.day = "2026-03-16";
  made.content.headline = "Agent headline";
  made.content.summary = "Agent summary";
  made.content.outcomes = "- Shipped the importer";
  made.content.blockers = "";
  made.content.sections = std::vector<DiarySection>{{"Risks", "Agent risks", std::nullopt}, {"Calls", "", std::nullopt}};
  made.edits = {{"summary", "My summary"}, {"section/Risks", "My risks"}, {"section/Own", "Mine alone"}};
  return made;
}

DiaryRetro retro() {
  DiaryRetro made;
  made.project = "Atlas";
  made.period = DiaryPeriod::parse("2026-02");
  made.content.headline = "Agent February";
  made.content.summary = "Agent summary";
  made.content.shipped = "The importer";
  made.content.sections = std::vector<DiarySection>{{"Wins", "Agent wins", std::nullopt}};
  made.edits = {{"headline", "My February"}, {"section/Gone", "Kept"}, {"highlights", "Mine"}};
  return made;
}

TEST(DiaryEditRulesTest, EntryRowsListTheFixedFieldsThenEverySectionTheEntryShows) {
  const std::vector<DiaryEditRow> expected{
      {"headline", "Headline", "Agent headline", "Agent headline"},
      {"summary", "Summary", "My summary", "Agent summary"},
      {"standup", "Standup", "", ""},
      {"outcomes", "What changed", "- Shipped the importer", "- Shipped the importer"},
      {"decisions", "Decisions", "", ""},
      {"blockers", "Waiting on", "", ""},
      {"next_steps", "Suggested next", "", ""},
      {"section/Risks", "Risks", "My risks", "Agent risks"},
      {"section/Calls", "Calls", "", ""},
      {"section/Own", "Own", "Mine alone", ""},
  };
  EXPECT_EQ(DiaryEditRules::entryRows(entry()), expected);
}

TEST(DiaryEditRulesTest, RetroRowsListOnlyTheAgentsSections) {
  const std::vector<DiaryEditRow> expected{
      {"headline", "Headline", "My February", "Agent February"},
      {"summary", "Summary", "Agent summary", "Agent summary"},
      {"highlights", "Highlights", "Mine", ""},
      {"shipped", "Shipped", "The importer", "The importer"},
      {"still_open", "Still open", "", ""},
      {"looking_ahead", "Looking ahead", "", ""},
      {"section/Wins", "Wins", "Agent wins", "Agent wins"},
  };
  EXPECT_EQ(DiaryEditRules::retroRows(retro()), expected);
}

// A step types a text into a field, or presses "Use agent version" (no text).
struct Step {
  std::string key;
  std::optional<std::string> text;
};

struct EntryCase {
  const char* name;
  std::vector<Step> steps;
  DiaryEdits overrides;
  // The field of the last step as shown afterwards.
  std::string shown;
};

TEST(DiaryEditRulesTest, TypingInTheEntryEditorDecidesEachFieldsEdit) {
  const DiaryEdits saved = entry().edits;
  const auto with = [&](std::initializer_list<std::pair<const std::string, std::string>> changes,
                        std::initializer_list<std::string> removed = {}) {
    DiaryEdits edits = saved;
    for (const auto& [key, text] : changes) edits[key] = text;
    for (const auto& key : removed) edits.erase(key);
    return edits;
  };
  const std::vector<EntryCase> cases{
      {"nothing typed keeps the saved edits", {}, saved, ""},
      {"a new wording becomes the edit", {{"headline", "Mine"}}, with({{"headline", "Mine"}}), "Mine"},
      {"the saved edit typed back is restored", {{"summary", "Other"}, {"summary", "My summary"}}, saved, "My summary"},
      {"the last saved text of an unedited field keeps it unedited",
       {{"headline", "Mine"}, {"headline", "Agent headline"}}, saved, "Agent headline"},
      {"the agent's text typed into an edited field drops the edit",
       {{"summary", "Agent summary"}}, with({}, {"summary"}), "Agent summary"},
      {"clearing a field the agent wrote stores an empty edit", {{"headline", ""}}, with({{"headline", ""}}), ""},
      {"clearing a typed field the agent left empty stores nothing", {{"standup", "Said"}, {"standup", ""}}, saved, ""},
      {"clearing an empty field changes nothing", {{"decisions", ""}}, saved, ""},
      {"use agent version drops the edit and shows the agent's text", {{"summary", std::nullopt}},
       with({}, {"summary"}), "Agent summary"},
      {"use agent version on a section the person wrote empties it", {{"section/Own", std::nullopt}},
       with({}, {"section/Own"}), ""},
      {"after use agent version the saved edit typed back is restored",
       {{"section/Risks", std::nullopt}, {"section/Risks", "My risks"}}, saved, "My risks"},
      {"a key without a row is ignored", {{"section/Nowhere", "x"}}, saved, ""},
  };
  for (const auto& c : cases) {
    DiaryEditState state = DiaryEditRules::entryState(entry());
    for (const auto& step : c.steps) {
      if (step.text) {
        DiaryEditRules::typeEntry(state, step.key, *step.text);
      } else {
        DiaryEditRules::useAgentVersion(state, step.key);
      }
    }
    EXPECT_EQ(state.overrides, c.overrides) << c.name;
    if (c.steps.empty()) continue;
    const DiaryEditRow* row = DiaryEditRules::row(state, c.steps.back().key);
    EXPECT_EQ(row ? DiaryEditRules::shown(state, *row) : "", c.shown) << c.name;
    EXPECT_EQ(DiaryEditRules::overridden(state, c.steps.back().key), c.overrides.contains(c.steps.back().key))
        << c.name;
  }
}

TEST(DiaryEditRulesTest, TypingTheShownTextLeavesTheFieldUntyped) {
  DiaryEditState state = DiaryEditRules::entryState(entry());
  DiaryEditRules::typeEntry(state, "summary", "My summary");
  EXPECT_TRUE(state.values.empty());
}

struct RetroCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> typed;
  DiaryEdits edits;
};

TEST(DiaryEditRulesTest, TheRetroEditorAppliesOnlyTheTypedFields) {
  const std::vector<RetroCase> cases{
      {"nothing typed saves the stored edits", {}, retro().edits},
      {"the agent's text drops the edit", {{"headline", "Agent February"}},
       {{"section/Gone", "Kept"}, {"highlights", "Mine"}}},
      {"a new wording replaces the edit", {{"highlights", "Ours"}},
       {{"headline", "My February"}, {"section/Gone", "Kept"}, {"highlights", "Ours"}}},
      {"clearing a field the agent wrote stores an empty edit", {{"summary", ""}},
       {{"headline", "My February"}, {"section/Gone", "Kept"}, {"highlights", "Mine"}, {"summary", ""}}},
      {"clearing a field the agent left empty stores nothing", {{"still_open", "x"}, {"still_open", ""}},
       retro().edits},
      {"an edited field cleared where the agent wrote nothing loses its edit", {{"highlights", ""}},
       {{"headline", "My February"}, {"section/Gone", "Kept"}}},
      {"a section edit without a row is kept", {{"section/Gone", "Changed"}, {"section/Wins", "Our wins"}},
       {{"headline", "My February"}, {"section/Gone", "Kept"}, {"highlights", "Mine"}, {"section/Wins", "Our wins"}}},
  };
  for (const auto& c : cases) {
    DiaryEditState state = DiaryEditRules::retroState(retro());
    for (const auto& [key, text] : c.typed) DiaryEditRules::typeRetro(state, key, text);
    EXPECT_EQ(DiaryEditRules::retroEdits(state), c.edits) << c.name;
  }
}

TEST(DiaryEditRulesTest, TheRetroFieldShowsWhatWasTypedElseTheEditElseTheAgentsText) {
  DiaryEditState state = DiaryEditRules::retroState(retro());
  const auto shown = [&](const std::string& key) { return DiaryEditRules::shown(state, *DiaryEditRules::row(state, key)); };
  EXPECT_EQ(shown("headline"), "My February");
  EXPECT_EQ(shown("summary"), "Agent summary");
  DiaryEditRules::typeRetro(state, "summary", "");
  EXPECT_EQ(shown("summary"), "");
}

}  // namespace
}  // namespace pendrel
