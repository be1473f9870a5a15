// The diary set-up form's texts, with the fallbacks for times that do not parse.
#include "app/ui/diary/core/diary_setup_steps.h"

#include <optional>

#include "core/diary/diary_clock.h"
#include "core/engine/base/error.h"
#include "core/platform/unicode.h"

namespace pendrel::DiarySetupSteps {

namespace {

// The minutes of an "HH:mm" text, or nothing when it does not parse.
std::optional<std::int64_t> minutes(std::string_view text) {
  try {
    return DiaryClock::minutes(text);
  } catch (const EngineError&) {
    return std::nullopt;
  }
}

std::string title(DiaryAgent agent) { return std::string(DiaryAgents::title(agent)); }

}  // namespace

std::string_view briefLabel(std::string_view brief) {
  return brief == DiaryRoutine::briefTemplate ? "Default brief" : "Custom brief";
}

std::string briefSummary(std::string_view brief) {
  std::string summary(unicode::graphemePrefix(brief, 80));
  for (char& c : summary) {
    if (c == '\n') c = ' ';
  }
  return summary + "\u2026";
}

std::string dailyTime(std::string_view cutoff) {
  return DiaryClock::label((minutes(cutoff).value_or(DiaryClock::defaultCutoff) + 5) % 1440);
}

std::array<SetupStepText, 3> promptSteps(std::string_view cutoff) {
  return {{
      {"Copy the prompt", "It saves this brief. The agent gets the steps from Quillfen and saves the entry here."},
      {"Paste it into your agent",
       "Codex, Claude Code or any agent that can run commands. Start it in the project\u2019s folder so it can read "
       "the Git history. If no workday is due, it writes the latest one."},
      {"Make it daily (optional)", "Ask the agent to run it every day. It schedules itself for " + dailyTime(cutoff) +
                                       ", just after your workday ends, and checks that the run can reach GitHub, "
                                       "Linear and your calendar."},
  }};
}

std::string_view agentDetail(DiaryAgent agent) {
  switch (agent) {
    case DiaryAgent::codex:
      return "Runs on its own in Codex\u2019s read-only sandbox, which has no network for gh. Add GitHub, Linear or "
             "your calendar as connectors in Codex so the entry isn\u2019t written from Git alone.";
    case DiaryAgent::claude:
      return "Runs on its own, so it can read the folder, Git and GitHub (gh) but nothing that needs approval. To use "
             "Linear, Slack or your calendar, allow those connectors in Claude Code\u2019s settings.";
  }
  return {};
}

std::array<SetupStepText, 3> scheduledSteps(DiaryAgent agent) {
  return {{
      {"Choose the agent", std::string(agentDetail(agent))},
      {"Choose when", std::nullopt},
      {"Choose where it starts", "The agent starts in this folder."},
  }};
}

std::string scheduleSummary(std::string_view cutoff, bool setTime, std::string_view runAt, std::string_view zone) {
  const std::string shownZone = zone.empty() ? std::string() : " (" + std::string(zone) + ")";
  const auto end = minutes(cutoff);
  if (!end) return "Workdays end at " + std::string(cutoff) + ".";
  if (!setTime) return "Writes each day at " + std::string(cutoff) + shownZone + ", when the workday ends.";
  const auto run = minutes(runAt);
  if (!run) return "Use a time like 08:00.";
  if (*run < *end) {
    return "Drafts at " + std::string(runAt) + ", then refreshes after the workday ends at " + std::string(cutoff) + ".";
  }
  return "Writes the finished workday at " + std::string(runAt) + shownZone + ".";
}

std::string_view workdayExplanation(std::string_view cutoff) {
  const auto end = minutes(cutoff);
  if (!end || *end < 720) {
    return "Applies to every diary. Work after midnight and before this time counts toward the previous day.";
  }
  return "Applies to every diary. Work after this time counts toward the next day, so each workday is named after "
         "the day it ends on.";
}

std::string homeShortened(std::string_view path, std::string_view home) {
  if (home.empty() || home == "/") return std::string(path);
  if (path == home) return "~";
  if (path.starts_with(home) && path.size() > home.size() && path[home.size()] == '/') {
    return "~" + std::string(path.substr(home.size()));
  }
  return std::string(path);
}

std::string folderText(std::string_view folder, std::string_view home) {
  return folder.empty() ? std::string("Choose a folder") : homeShortened(folder, home);
}

std::string lookingFor(DiaryAgent agent) { return "Looking for " + title(agent) + "\u2026"; }

std::string agentMissing(DiaryAgent agent) { return title(agent) + " isn't installed, or Quillfen can't find it."; }

std::string chooseTool(DiaryAgent agent) { return "Choose the " + title(agent) + " command-line tool"; }

std::string statusText(const DiarySchedule::Attempt& attempt, std::string_view relative) {
  if (attempt.running == true) return "Writing now\u2026 started " + std::string(relative) + ".";
  if (attempt.message.empty()) return "Last run " + std::string(relative) + " saved the diary.";
  return "Last run " + std::string(relative) + ": " + attempt.message;
}

std::string_view statusSymbol(const DiarySchedule::Attempt& attempt) {
  if (attempt.running == true) return {};
  return attempt.message.empty() ? "checkmark.circle" : "exclamationmark.circle";
}

}  // namespace pendrel::DiarySetupSteps
