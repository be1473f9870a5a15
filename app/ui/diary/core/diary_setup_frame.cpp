// The diary set-up sheet's mode table and frame texts.
#include "app/ui/diary/core/diary_setup_frame.h"

#include <algorithm>

#include "core/engine/base/text.h"

namespace pendrel {

namespace DiarySetupModes {

std::string_view title(DiarySetupMode mode) {
  switch (mode) {
    case DiarySetupMode::prompt: return "Copy prompt";
    case DiarySetupMode::quillfen: return "Quillfen runs it";
    case DiarySetupMode::mcp: return "MCP";
  }
  return {};
}

std::string_view detail(DiarySetupMode mode) {
  switch (mode) {
    case DiarySetupMode::prompt: return "Paste into any agent";
    case DiarySetupMode::quillfen: return "Every day, on its own";
    case DiarySetupMode::mcp: return "Connect your agent";
  }
  return {};
}

std::string_view icon(DiarySetupMode mode) {
  switch (mode) {
    case DiarySetupMode::prompt: return "doc.on.clipboard";
    case DiarySetupMode::quillfen: return "calendar.badge.clock";
    case DiarySetupMode::mcp: return "point.3.connected.trianglepath.dotted";
  }
  return {};
}

}  // namespace DiarySetupModes

namespace DiarySetupFrame {

std::string startingProject(const std::vector<std::string>& names, const std::optional<std::string>& given) {
  if (given && std::find(names.begin(), names.end(), *given) != names.end()) return *given;
  return names.empty() ? std::string() : names.front();
}

std::string title(std::string_view project) {
  return project.empty() ? std::string("Diary") : std::string(project) + " diary";
}

std::vector<std::string> chips(bool installed, DiaryAgent agent) {
  if (!installed) return {};
  return {"On", std::string(DiaryAgents::title(agent))};
}

std::string_view primary(DiarySetupMode mode, bool installed) {
  if (mode != DiarySetupMode::quillfen) return "Done";
  return installed ? "Save" : "Turn on";
}

bool canSubmit(DiarySetupMode mode, std::string_view project, std::string_view brief, std::string_view executable,
               std::string_view folder) {
  if (project.empty() || pythonBlank(brief)) return false;
  return mode != DiarySetupMode::quillfen || (!executable.empty() && !folder.empty());
}

}  // namespace DiarySetupFrame

}  // namespace pendrel
