// The quick project sheet's rules, its project add command and the project it reports.
#include "app/ui/editors/core/quick_project_model.h"

#include "app/ui/kit/core/typed_values.h"

namespace pendrel {

const std::vector<std::pair<std::string, std::string>>& QuickProjectModel::kinds() {
  static const std::vector<std::pair<std::string, std::string>> choices = {
      {"billable", "Client work"}, {"internal", "Internal"}, {"personal", "Personal"}};
  return choices;
}

bool QuickProjectModel::canSave() const {
  if (trimmed(name).empty()) return false;
  return kind != "billable" || !trimmed(client).empty();
}

std::optional<std::string> QuickProjectModel::clientNote() const {
  if (kind == "billable") return std::nullopt;
  return "blank for your own work";
}

std::string QuickProjectModel::primaryTitle() const { return saving ? "Saving\u2026" : "Create project"; }

QuickProjectModel::Save QuickProjectModel::start() {
  saving = true;
  error.reset();
  Save save;
  save.project.name = trimmed(name);
  save.project.kind = kind;
  const std::string owner = trimmed(client);
  if (!owner.empty()) save.project.client = owner;
  save.project.folderSources = std::vector<FolderSource>{};
  save.arguments = {"project", "add", "--kind", kind, "--new-only"};
  if (!owner.empty()) save.arguments.push_back("--client=" + owner);
  save.arguments.push_back("--");
  save.arguments.push_back(save.project.name);
  return save;
}

void QuickProjectModel::failed(std::string message) {
  error = std::move(message);
  saving = false;
}

void QuickProjectModel::finished() { saving = false; }

}  // namespace pendrel
