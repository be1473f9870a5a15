// The block editor's header, tick texts, button states and what each button hands back, through the calendar's save.
#include <gtest/gtest.h>

#include "app/ui/timeline/core/block_editor_texts.h"
#include "app/ui/timeline/core/calendar_detail.h"

namespace pendrel {
namespace {

using BlockEditor::Choice;

FocusRow block(std::optional<std::string> project = std::nullopt) {
  return {.id = "B", .appID = "com.example.editor", .recordedAppName = "Editor", .startedAt = 0, .endedAt = 60'000,
          .closed = true, .project = std::move(project)};
}

AlwaysSendTarget editorTarget() { return AlwaysSendTarget::make("Editor", "com.example.editor", {}, {}, {}); }

FocusRule rule(std::string project, std::optional<std::string> tag = std::nullopt) {
  return {.id = "9c1d2e3f-0000-4000-8000-000000000001", .field = "app", .keyword = "Editor", .tag = std::move(tag),
          .project = std::move(project), .appID = "com.example.editor"};
}

// The calendar's save steps, each logged as it starts and answering at once: the rule
// change with `ruleFailure`, the past-block assignment with `assigned` or `assignFailure`.
struct Recorded {
  std::vector<std::string> calls{};
  std::optional<std::string> ruleFailure{};
  int assigned = 0;
  std::optional<std::string> assignFailure{};

  DayCalendar::SaveSteps steps() {
    return {[this] { calls.push_back("close"); },
            [this](std::vector<FocusRow> rows, std::vector<std::string> options) {
              std::string call = "classify";
              for (const FocusRow& row : rows) call += " " + row.id;
              for (const std::string& option : options) call += " " + option;
              calls.push_back(call);
            },
            [this](std::vector<std::string> words, std::function<void(std::optional<std::string>)> done) {
              std::string call = "focus";
              for (const std::string& word : words) call += " " + word;
              calls.push_back(call);
              done(ruleFailure);
            },
            [this](AlwaysSendTarget target, std::string project, std::string except,
                   std::function<void(std::variant<int, std::string>)> done) {
              calls.push_back("assign " + target.label + " to " + project + " except " + except);
              if (assignFailure) {
                done(*assignFailure);
              } else {
                done(assigned);
              }
            },
            [this](std::string failure) { calls.push_back("alert " + failure); }};
  }
};

TEST(BlockEditorSave, EachOutcomeRunsItsCommandsInOrder) {
  const std::string saveRule = "focus save-rule --field=app --keyword=Editor --project=Site --app-id=com.example.editor";
  const struct {
    const char* user;
    std::optional<std::string> blockProject;
    bool ignoreButton;
    Choice choice;
    std::optional<FocusRule> existing;
    int assigned;
    std::vector<std::string> calls;
  } cases[] = {
      {"picks Site, tick off", std::nullopt, false, {"Site", false}, std::nullopt, 0,
       {"close", "classify B --project=Site"}},
      {"picks No project", "Site", false, {"", false}, std::nullopt, 0, {"close", "classify B --unassign"}},
      {"ticks, then picks No project", "Site", false, {"", true}, std::nullopt, 0, {"close", "classify B --unassign"}},
      {"Ignore entry", std::nullopt, true, {}, std::nullopt, 0, {"close", "classify B --ignore"}},
      {"ticks Site, no saved rule", std::nullopt, false, {"Site", true}, std::nullopt, 0,
       {"close", "classify B --project=Site", saveRule, "assign Editor to Site except B"}},
      {"ticks Site, no saved rule, earlier blocks found", std::nullopt, false, {"Site", true}, std::nullopt, 3,
       {"close", "classify B --project=Site", saveRule, "assign Editor to Site except B", "classify"}},
      {"ticks Site, the rule sends elsewhere", std::nullopt, false, {"Site", true}, rule("Docs", "deep"), 0,
       {"close", "classify B --project=Site",
        saveRule + " --id 9c1d2e3f-0000-4000-8000-000000000001 --tag=deep", "assign Editor to Site except B"}},
      {"ticks Site, the rule already sends there", std::nullopt, false, {"Site", true}, rule("Site"), 2,
       {"close", "classify B --project=Site", "assign Editor to Site except B", "classify"}},
  };
  for (const auto& c : cases) {
    const FocusRow row = block(c.blockProject);
    const BlockEditor::Save save =
        c.ignoreButton ? BlockEditor::ignore(row) : BlockEditor::save(c.choice, editorTarget(), c.existing);
    Recorded recorded{.assigned = c.assigned};
    DayCalendar::saveBlock(row, editorTarget(), save, recorded.steps());
    EXPECT_EQ(recorded.calls, c.calls) << c.user;
  }
}

TEST(BlockEditorSave, AnIgnoredBlockIsRestoredToReview) {
  FocusRow row = block();
  row.ignored = true;
  EXPECT_EQ(BlockEditor::ignoreTitle(row), "Restore entry");
  EXPECT_EQ(BlockEditor::ignore(row), (BlockEditor::Save{{"--unassign"}, std::nullopt, std::nullopt}));
  EXPECT_EQ(BlockEditor::ignoreTitle(block()), "Ignore entry");
}

TEST(BlockEditorSave, AFailedRuleChangeSkipsTheAssignmentAndAFailedAssignmentAddsNoReload) {
  const BlockEditor::Save save = BlockEditor::save({"Site", true}, editorTarget(), std::nullopt);
  Recorded rejected{.ruleFailure = "The rule keyword is too long."};
  DayCalendar::saveBlock(block(), editorTarget(), save, rejected.steps());
  ASSERT_EQ(rejected.calls.size(), 4u);
  EXPECT_EQ(rejected.calls[1], "classify B --project=Site");
  EXPECT_EQ(rejected.calls[3], "alert The rule keyword is too long.");

  Recorded failed{.assigned = 4, .assignFailure = "database is locked"};
  DayCalendar::saveBlock(block(), editorTarget(), save, failed.steps());
  ASSERT_EQ(failed.calls.size(), 5u);
  EXPECT_EQ(failed.calls[3], "assign Editor to Site except B");
  EXPECT_EQ(failed.calls[4], "alert database is locked");
}

TEST(BlockEditorSave, SaveNeedsAChange) {
  const FocusRow unassigned = block();
  EXPECT_FALSE(BlockEditor::saveEnabled(unassigned, {"", false}));
  EXPECT_TRUE(BlockEditor::saveEnabled(unassigned, {"Site", false}));
  const FocusRow assigned = block("Site");
  EXPECT_FALSE(BlockEditor::saveEnabled(assigned, {"Site", false}));
  EXPECT_TRUE(BlockEditor::saveEnabled(assigned, {"Site", true}));
  EXPECT_TRUE(BlockEditor::saveEnabled(assigned, {"", false}));
  EXPECT_FALSE(BlockEditor::rememberEnabled({"", false}));
  EXPECT_TRUE(BlockEditor::rememberEnabled({"Site", false}));
}

TEST(BlockEditorTexts, TheTickSaysWhatTheRuleWillDo) {
  const AlwaysSendTarget chrome = AlwaysSendTarget::make("Google Chrome", "com.google.Chrome", {}, {}, {});
  EXPECT_EQ(BlockEditor::rememberLabel(chrome), "Always send all of Google Chrome here");
  EXPECT_EQ(BlockEditor::rememberHelp(chrome, std::nullopt),
            "Creates a rule, so time in all of Google Chrome goes to this project automatically, from now on and for "
            "the last 8 weeks where it has no project yet.");
  EXPECT_EQ(BlockEditor::rememberHelp(chrome, rule("Docs")),
            "Now goes to Docs. Ticking this moves future time here instead, plus earlier time from the last 8 weeks "
            "that has no project.");
}

TEST(BlockEditorTexts, TheHeaderShowsWhatTheBlockHas) {
  FocusRow row = block();
  BlockEditor::Header plain = BlockEditor::header(row, editorTarget(), "9:00 AM\u20139:30 AM \u00b7 30 min");
  EXPECT_EQ(plain.title, "Editor");
  EXPECT_EQ(plain.range, "9:00 AM\u20139:30 AM \u00b7 30 min");
  EXPECT_FALSE(plain.client || plain.rule || plain.link);

  row.client = "Acme";
  row.keyword = "quillfen";
  row.githubRepo = "acme/site";
  row.githubPr = 42;
  const BlockEditor::Header full = BlockEditor::header(row, editorTarget(), "range");
  EXPECT_EQ(full.client, "Acme");
  EXPECT_EQ(full.rule, "Matched rule \u201cquillfen\u201d");
  ASSERT_TRUE(full.link);
  EXPECT_EQ(full.link->text, "acme/site#42");
  EXPECT_EQ(full.link->url, "https://github.com/acme/site/pull/42");
  row.githubPr.reset();
  EXPECT_EQ(BlockEditor::header(row, editorTarget(), "range").link->url, "https://github.com/acme/site");
  row.githubRepo = "acme/site\"><script";
  EXPECT_FALSE(BlockEditor::header(row, editorTarget(), "range").link);

  // A Chrome profile is a part of the app: the title is the target's label.
  const AlwaysSendTarget profile = AlwaysSendTarget::make("Google Chrome", "com.google.Chrome", {}, "Profile 1", "Work");
  EXPECT_EQ(BlockEditor::header(row, profile, "range").title, "Google Chrome profile \u201cWork\u201d");
}

}  // namespace
}  // namespace pendrel
