// The diary set-up sheet's modes, its frame texts and when its primary button may submit.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/diary/diary_routine.h"
#include "core/diary/diary_schedule.h"

namespace pendrel {

// How the entries get written: a prompt the person pastes, a scheduled run,
// or an MCP connection an agent client registers.
enum class DiarySetupMode { prompt, quillfen, mcp };

namespace DiarySetupModes {

// The order of the mode picker.
inline constexpr std::array<DiarySetupMode, 3> allCases = {DiarySetupMode::prompt, DiarySetupMode::quillfen,
                                                           DiarySetupMode::mcp};
std::string_view title(DiarySetupMode mode);
std::string_view detail(DiarySetupMode mode);
std::string_view icon(DiarySetupMode mode);

}  // namespace DiarySetupModes

namespace DiarySetupFrame {

inline constexpr std::string_view subtitle = "An agent writes a daily entry and standup from your project's activity.";
inline constexpr std::string_view noProjects = "Create a project first, then give it a diary.";
inline constexpr std::string_view missingCLI = "This Quillfen build is missing its command-line tool.";
inline constexpr std::string_view turnOff = "Turn off";
inline constexpr std::string_view writeNow = "Write now";
inline constexpr std::string_view writeNowHelp = "Write any workday that is due now";

// The given project when one of `names` is it; else the first name; "" without names.
std::string startingProject(const std::vector<std::string>& names, const std::optional<std::string>& given);
// "<project> diary", or "Diary" without a project.
std::string title(std::string_view project);
// "On" and the agent's title while a job is installed; none otherwise.
std::vector<std::string> chips(bool installed, DiaryAgent agent);
// "Save" or "Turn on" for a scheduled run, "Done" for the other modes.
std::string_view primary(DiarySetupMode mode, bool installed);
// A project and a brief that is more than white space; a scheduled run also
// needs its executable and its folder.
bool canSubmit(DiarySetupMode mode, std::string_view project, std::string_view brief, std::string_view executable,
               std::string_view folder);

}  // namespace DiarySetupFrame

}  // namespace pendrel
