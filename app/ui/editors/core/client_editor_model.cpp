// The client sheet's icon precedence, its check and its hand-back.
#include "app/ui/editors/core/client_editor_model.h"

#include "app/ui/kit/core/typed_values.h"

namespace pendrel {

ClientEditorModel::ClientEditorModel(std::optional<std::string> previous, bool storedIcon)
    : previous(std::move(previous)), storedIcon(storedIcon), name(this->previous.value_or("")) {}

bool ClientEditorModel::hasIcon() const {
  if (icon) return true;
  if (removed) return false;
  return previous && storedIcon;
}

bool ClientEditorModel::canSubmit() const {
  const std::string typed = trimmed(name);
  if (typed.empty()) return false;
  return !previous || typed != *previous || icon || removed;
}

std::string ClientEditorModel::title() const { return previous.value_or("New client"); }

std::string ClientEditorModel::subtitle() const {
  return previous ? "Projects and reports will use the new name."
                  : "Projects for this client share its billing rates and icon.";
}

std::string ClientEditorModel::primaryTitle() const { return previous ? "Save" : "Create client"; }

void ClientEditorModel::chose(std::string path) {
  icon = std::move(path);
  removed = false;
  problem.reset();
}

void ClientEditorModel::remove() {
  icon.reset();
  removed = true;
}

EditorCommands::ClientResult ClientEditorModel::result() const {
  EditorCommands::ClientResult result{trimmed(name), std::nullopt};
  if (icon) {
    result.icon = *icon;
  } else if (removed) {
    result.icon = std::string();
  }
  return result;
}

}  // namespace pendrel
