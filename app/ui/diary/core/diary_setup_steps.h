// The diary set-up form's texts: the brief row, the prompt and scheduled-run steps, and the agent and last-run lines.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/ui/diary/core/setup_step_text.h"
#include "core/diary/diary_routine.h"
#include "core/diary/diary_run.h"

// Times are shown as the person typed them; a cutoff or run time that does
// not parse is no error here, the texts fall back instead (the save refuses it).
namespace pendrel::DiarySetupSteps {

// --- The brief ---------------------------------------------------------------

// "Default brief" for the template, "Custom brief" for anything else.
std::string_view briefLabel(std::string_view brief);
// The first 80 characters, each line feed as a blank, and "…" always.
std::string briefSummary(std::string_view brief);

// --- Copy prompt -------------------------------------------------------------

// "HH:mm" five minutes after the cutoff, past midnight when it wraps; 05:05
// for a cutoff that does not parse.
std::string dailyTime(std::string_view cutoff);
// The three steps; the first holds the copy button.
std::array<SetupStepText, 3> promptSteps(std::string_view cutoff);

// --- Quillfen runs it ----------------------------------------------------------

// What a scheduled run of the agent can reach.
std::string_view agentDetail(DiaryAgent agent);
// The three steps' titles and details.
std::array<SetupStepText, 3> scheduledSteps(DiaryAgent agent);
// When the run writes, in the first row of the table that applies.
std::string scheduleSummary(std::string_view cutoff, bool setTime, std::string_view runAt, std::string_view zone);
// Which day the work after midnight or after the cutoff counts toward.
std::string_view workdayExplanation(std::string_view cutoff);
// The path with the home folder written as "~".
std::string homeShortened(std::string_view path, std::string_view home);
// "Choose a folder" while none is set, else the shortened path.
std::string folderText(std::string_view folder, std::string_view home);

// "Looking for Codex…".
std::string lookingFor(DiaryAgent agent);
// "Codex isn't installed, or Quillfen can't find it."
std::string agentMissing(DiaryAgent agent);
// The open panel's message: "Choose the Codex command-line tool".
std::string chooseTool(DiaryAgent agent);

// The last run's line, with the relative time of its instant: running, saved or failed.
std::string statusText(const DiarySchedule::Attempt& attempt, std::string_view relative);
// The symbol before it: none (a spinner) while running, else the check or the warning.
std::string_view statusSymbol(const DiarySchedule::Attempt& attempt);

}  // namespace pendrel::DiarySetupSteps
