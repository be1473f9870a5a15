// The diary set-up sheet's texts: frame, brief row, prompt and scheduled-run steps, last-run line and MCP steps.
#include <gtest/gtest.h>

#include "app/ui/diary/core/diary_connection_steps.h"
#include "app/ui/diary/core/diary_setup_frame.h"
#include "app/ui/diary/core/diary_setup_steps.h"

namespace pendrel {
namespace {

using Mode = DiarySetupMode;

TEST(DiarySetupFrame, StartingProjectTitleChipsAndPrimary) {
  const std::vector<std::string> names = {"Atlas", "Beta"};
  EXPECT_EQ(DiarySetupFrame::startingProject(names, "Beta"), "Beta");
  EXPECT_EQ(DiarySetupFrame::startingProject(names, "Gone"), "Atlas");
  EXPECT_EQ(DiarySetupFrame::startingProject(names, std::nullopt), "Atlas");
  EXPECT_EQ(DiarySetupFrame::startingProject({}, "Beta"), "");
  EXPECT_EQ(DiarySetupFrame::title("Atlas"), "Atlas diary");
  EXPECT_EQ(DiarySetupFrame::title(""), "Diary");
  EXPECT_EQ(DiarySetupFrame::chips(true, DiaryAgent::claude), (std::vector<std::string>{"On", "Claude Code"}));
  EXPECT_TRUE(DiarySetupFrame::chips(false, DiaryAgent::codex).empty());
  EXPECT_EQ(DiarySetupFrame::primary(Mode::quillfen, true), "Save");
  EXPECT_EQ(DiarySetupFrame::primary(Mode::quillfen, false), "Turn on");
  EXPECT_EQ(DiarySetupFrame::primary(Mode::prompt, true), "Done");
  EXPECT_EQ(DiarySetupFrame::primary(Mode::mcp, false), "Done");
  std::vector<std::string_view> titles;
  for (const Mode mode : DiarySetupModes::allCases) titles.push_back(DiarySetupModes::title(mode));
  EXPECT_EQ(titles, (std::vector<std::string_view>{"Copy prompt", "Quillfen runs it", "MCP"}));
}

TEST(DiarySetupFrame, WhenThePrimaryButtonMaySubmit) {
  struct Case {
    Mode mode;
    std::string project, brief, executable, folder;
    bool can;
  };
  const Case cases[] = {
      {Mode::prompt, "Atlas", "Write it.", "", "", true},
      {Mode::mcp, "Atlas", "Write it.", "", "", true},
      {Mode::quillfen, "Atlas", "Write it.", "", "/w", false},
      {Mode::quillfen, "Atlas", "Write it.", "/x/codex", "", false},
      {Mode::quillfen, "Atlas", "Write it.", "/x/codex", "/w", true},
      {Mode::prompt, "", "Write it.", "", "", false},
      // A brief of blanks and line breaks is no brief in any mode.
      {Mode::prompt, "Atlas", " \n\t\u2003\n", "", "", false},
      {Mode::mcp, "Atlas", "\n\n", "", "", false},
      {Mode::quillfen, "Atlas", "  ", "/x/codex", "/w", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DiarySetupFrame::canSubmit(c.mode, c.project, c.brief, c.executable, c.folder), c.can)
        << DiarySetupModes::title(c.mode) << " " << c.brief;
  }
}

TEST(DiarySetupSteps, BriefLabelAndSummary) {
  EXPECT_EQ(DiarySetupSteps::briefLabel(DiaryRoutine::briefTemplate), "Default brief");
  EXPECT_EQ(DiarySetupSteps::briefLabel(std::string(DiaryRoutine::briefTemplate) + " "), "Custom brief");
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  const std::string flag = "\U0001F1EE\U0001F1F9";
  struct Case {
    std::string brief, summary;
  };
  const Case cases[] = {
      {"Ten chars!", "Ten chars!\u2026"},
      {"", "\u2026"},
      {"One\nTwo\n\nThree", "One Two  Three\u2026"},
      // The 80th character is a whole emoji of several scalars; the 81st is cut.
      {std::string(79, 'x') + family + "tail", std::string(79, 'x') + family + "\u2026"},
      {std::string(79, 'y') + flag + flag, std::string(79, 'y') + flag + "\u2026"},
      {std::string(80, 'z'), std::string(80, 'z') + "\u2026"},
  };
  for (const Case& c : cases) EXPECT_EQ(DiarySetupSteps::briefSummary(c.brief), c.summary) << c.brief;
}

TEST(DiarySetupSteps, PromptStepsScheduleFiveMinutesAfterTheCutoff) {
  struct Case {
    std::string cutoff, time;
  };
  const Case cases[] = {{"05:00", "05:05"}, {"23:59", "00:04"}, {"23:55", "00:00"}, {"5:00", "05:05"},
                        {"", "05:05"},      {"24:00", "05:05"}, {"12:00", "12:05"}};
  for (const Case& c : cases) EXPECT_EQ(DiarySetupSteps::dailyTime(c.cutoff), c.time) << c.cutoff;
  const auto steps = DiarySetupSteps::promptSteps("23:59");
  EXPECT_EQ(steps[0].title, "Copy the prompt");
  EXPECT_EQ(steps[1].title, "Paste it into your agent");
  EXPECT_EQ(steps[2].title, "Make it daily (optional)");
  EXPECT_EQ(steps[2].detail,
            "Ask the agent to run it every day. It schedules itself for 00:04, just after your workday ends, and "
            "checks that the run can reach GitHub, Linear and your calendar.");
}

TEST(DiarySetupSteps, ScheduleSummaryTakesTheFirstRowThatApplies) {
  struct Case {
    std::string cutoff;
    bool setTime;
    std::string runAt, zone, summary;
  };
  const Case cases[] = {
      {"5:00", true, "08:00", "Europe/Rome", "Workdays end at 5:00."},
      {"05:00", false, "24:00", "Europe/Rome", "Writes each day at 05:00 (Europe/Rome), when the workday ends."},
      {"05:00", false, "08:00", "", "Writes each day at 05:00, when the workday ends."},
      {"13:00", true, "24:00", "UTC", "Use a time like 08:00."},
      {"13:00", true, "08:00", "Europe/Rome", "Drafts at 08:00, then refreshes after the workday ends at 13:00."},
      {"05:00", true, "05:00", "Europe/Rome", "Writes the finished workday at 05:00 (Europe/Rome)."},
      {"05:00", true, "08:00", "", "Writes the finished workday at 08:00."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DiarySetupSteps::scheduleSummary(c.cutoff, c.setTime, c.runAt, c.zone), c.summary) << c.cutoff;
  }
}

TEST(DiarySetupSteps, WorkdayExplanationSwitchesAtNoon) {
  const std::string previous =
      "Applies to every diary. Work after midnight and before this time counts toward the previous day.";
  const std::string next =
      "Applies to every diary. Work after this time counts toward the next day, so each workday is named after the "
      "day it ends on.";
  struct Case {
    std::string cutoff, text;
  };
  const Case cases[] = {{"11:59", previous}, {"12:00", next}, {"23:59", next}, {"5:00", previous}, {"", previous}};
  for (const Case& c : cases) EXPECT_EQ(DiarySetupSteps::workdayExplanation(c.cutoff), c.text) << c.cutoff;
}

TEST(DiarySetupSteps, FolderAgentAndLastRunLines) {
  struct Folder {
    std::string folder, home, text;
  };
  const Folder folders[] = {{"", "/home/u", "Choose a folder"},
                            {"/home/u", "/home/u", "~"},
                            {"/home/u/work/site", "/home/u", "~/work/site"},
                            {"/home/user2/x", "/home/u", "/home/user2/x"},
                            {"/srv/x", "/", "/srv/x"}};
  for (const Folder& c : folders) EXPECT_EQ(DiarySetupSteps::folderText(c.folder, c.home), c.text) << c.folder;
  EXPECT_EQ(DiarySetupSteps::lookingFor(DiaryAgent::claude), "Looking for Claude Code\u2026");
  EXPECT_EQ(DiarySetupSteps::agentMissing(DiaryAgent::codex), "Codex isn't installed, or Quillfen can't find it.");
  EXPECT_EQ(DiarySetupSteps::chooseTool(DiaryAgent::codex), "Choose the Codex command-line tool");
  EXPECT_EQ(DiarySetupSteps::scheduledSteps(DiaryAgent::claude)[0].detail, DiarySetupSteps::agentDetail(DiaryAgent::claude));

  struct Status {
    std::string_view message;
    std::optional<bool> running;
    std::string_view text, symbol;
  };
  const Status statuses[] = {
      {"Codex stopped with exit status 2.", true, "Writing now\u2026 started 5 minutes ago.", ""},
      {"", std::nullopt, "Last run 5 minutes ago saved the diary.", "checkmark.circle"},
      {"", false, "Last run 5 minutes ago saved the diary.", "checkmark.circle"},
      {"Codex stopped with exit status 2.", std::nullopt, "Last run 5 minutes ago: Codex stopped with exit status 2.",
       "exclamationmark.circle"},
  };
  for (const Status& c : statuses) {
    const DiarySchedule::Attempt attempt{std::string(c.message), 1, c.running};
    EXPECT_EQ(DiarySetupSteps::statusText(attempt, "5 minutes ago"), c.text);
    EXPECT_EQ(DiarySetupSteps::statusSymbol(attempt), c.symbol);
  }
}

TEST(DiaryConnectionSteps, RegistrationsPerAgentAndScope) {
  const UUID routine = *UUID::parse("3f2a9c1b-0d4e-4a5b-8c6d-7e8f90a1b2c3");
  const std::string cli = "/opt/Quillfen/bin/PendrelCLI";
  const std::string ledger = "/home/u/it's.sqlite3";
  struct Case {
    DiaryAgent agent;
    bool all;
    std::string registration;
  };
  const Case cases[] = {
      {DiaryAgent::codex, true,
       "codex mcp add quillfen_diary_all -- \\\n  '/opt/Quillfen/bin/PendrelCLI' \\\n  'mcp' \\\n  '--access=write' \\\n"
       "  '--db=/home/u/it'\\''s.sqlite3' \\\n  '--diary-workspace'"},
      {DiaryAgent::claude, true,
       "claude mcp add --scope user --transport stdio quillfen_diary_all -- \\\n  '/opt/Quillfen/bin/PendrelCLI' \\\n"
       "  'mcp' \\\n  '--access=write' \\\n  '--db=/home/u/it'\\''s.sqlite3' \\\n  '--diary-workspace'"},
      {DiaryAgent::codex, false,
       "codex mcp add quillfen_diary_3f2a9c1b -- \\\n  '/opt/Quillfen/bin/PendrelCLI' \\\n  'mcp' \\\n"
       "  '--access=write' \\\n  '--db=/home/u/it'\\''s.sqlite3' \\\n"
       "  '--diary-project=3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3'"},
      {DiaryAgent::claude, false,
       "claude mcp add --scope user --transport stdio quillfen_diary_3f2a9c1b -- \\\n"
       "  '/opt/Quillfen/bin/PendrelCLI' \\\n  'mcp' \\\n  '--access=write' \\\n  '--db=/home/u/it'\\''s.sqlite3' \\\n"
       "  '--diary-project=3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3'"},
  };
  for (const Case& c : cases) {
    const auto steps = c.all ? DiaryConnectionSteps::workspaceSetup(c.agent, cli, ledger)
                             : DiaryConnectionSteps::manualSetup(c.agent, routine, cli, ledger);
    ASSERT_EQ(steps[0].copies.size(), 1u);
    EXPECT_EQ(steps[0].copies[0], c.registration);
    EXPECT_EQ(steps[0].title, "Register the connection");
    ASSERT_EQ(steps[1].copies.size(), 1u);
    EXPECT_NE(steps[1].copies[0].find(c.all ? "quillfen_diary_all" : "quillfen_diary_3f2a9c1b"), std::string::npos);
  }
  const auto all = DiaryConnectionSteps::workspaceSetup(DiaryAgent::claude, cli, ledger);
  EXPECT_EQ(all[1].title, "Ask for the diary");
  EXPECT_EQ(all[1].detail, "Send this from Claude Code, or make it a daily task there. The Diary shows the agent as "
                           "connected while its session is open.");
  const auto one = DiaryConnectionSteps::manualSetup(DiaryAgent::codex, routine, cli, ledger);
  EXPECT_EQ(one[0].detail, "Run this once in Terminal. It connects Codex to this project\u2019s diary.");
  EXPECT_EQ(one[1].title, "Ask for an entry");
  // The one-project instruction is the hand-run one: it writes the latest workday when none is due.
  EXPECT_NE(one[1].copies[0].find("data.latest_work_date"), std::string::npos);
  EXPECT_FALSE(DiaryConnectionSteps::chooseAgent(false).detail);
  EXPECT_TRUE(DiaryConnectionSteps::chooseAgent(true).detail);
}

TEST(DiaryConnectionSteps, WhatFollowsTheFirstStep) {
  using F = DiaryConnectionSteps::Following;
  struct Case {
    bool all, cli, saved;
    F following;
  };
  const Case cases[] = {{true, true, false, F::workspace}, {true, true, true, F::workspace},
                        {true, false, true, F::create},    {false, true, true, F::manual},
                        {false, true, false, F::create},   {false, false, true, F::create}};
  for (const Case& c : cases) {
    EXPECT_EQ(DiaryConnectionSteps::following(c.all, c.cli, c.saved), c.following) << c.all << c.cli << c.saved;
  }
}

}  // namespace
}  // namespace pendrel
