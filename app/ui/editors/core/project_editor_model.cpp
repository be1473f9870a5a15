// The project sheet's seeding, client rule, colour choices and hand-back.
#include "app/ui/editors/core/project_editor_model.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "app/ui/kit/core/project_color_rules.h"
#include "app/ui/kit/core/typed_values.h"

namespace pendrel {

const std::string ProjectEditorModel::newClient = "\x01new-client";

const std::vector<std::string>& ProjectEditorModel::swatches() {
  static const std::vector<std::string> colors = {"#3B82F6", "#14B8A6", "#22C55E", "#F59E0B",
                                                  "#EF4444", "#EC4899", "#8B5CF6"};
  return colors;
}

namespace {

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

}  // namespace

ProjectEditorModel::ProjectEditorModel(Inputs inputs, std::optional<std::string> storedColor)
    : inputs_(std::move(inputs)) {
  std::string seeded;
  if (inputs_.existing) {
    name = inputs_.existing->name;
    seeded = inputs_.existing->client.value_or("");
    kind = inputs_.existing->kind;
    customColor_ = storedColor.has_value();
    colorHex_ = storedColor.value_or("");
  } else {
    if (inputs_.initialClient) {
      seeded = *inputs_.initialClient;
    } else {
      const auto other = std::find_if(inputs_.clients.begin(), inputs_.clients.end(),
                                      [this](const std::string& c) { return c != inputs_.selfClient; });
      seeded = other != inputs_.clients.end() ? *other : newClient;
    }
    kind = seeded == inputs_.selfClient ? "internal" : "billable";
  }
  if (seeded.empty()) seeded = inputs_.selfClient;
  setClient(std::move(seeded));
}

void ProjectEditorModel::setClient(std::string client) {
  client_ = std::move(client);
  if (client_ == inputs_.selfClient) {
    if (kind == "billable") kind = "internal";
  } else {
    kind = "billable";
  }
}

std::string ProjectEditorModel::chosenClient() const {
  return trimmed(client_ == newClient ? newClientName : client_);
}

bool ProjectEditorModel::canSave() const {
  if (trimmed(name).empty()) return false;
  return kind != "billable" || !chosenClient().empty();
}

std::string ProjectEditorModel::title() const {
  if (inputs_.existing) return inputs_.existing->name;
  const std::string typed = trimmed(name);
  return typed.empty() ? "New project" : typed;
}

std::optional<std::string> ProjectEditorModel::subtitle() const {
  if (inputs_.existing) return "Edit project";
  if (inputs_.initialClient && client_ == *inputs_.initialClient) return "in " + client_;
  return std::nullopt;
}

std::string ProjectEditorModel::primaryTitle() const { return inputs_.existing ? "Save project" : "Create project"; }

bool ProjectEditorModel::showsClientGroup() const {
  return inputs_.existing || !inputs_.initialClient || client_ != *inputs_.initialClient;
}

std::vector<std::vector<ProjectEditorModel::Choice>> ProjectEditorModel::clientMenu(const Less& less) const {
  std::set<std::string> names(inputs_.clients.begin(), inputs_.clients.end());
  names.insert(inputs_.selfClient);
  std::vector<std::string> sorted(names.begin(), names.end());
  std::sort(sorted.begin(), sorted.end(), less);
  std::vector<Choice> clients;
  for (const std::string& client : sorted) {
    clients.emplace_back(client, client == inputs_.selfClient ? client + " (your own work)" : client);
  }
  return {clients, {{newClient, "New client\u2026"}}};
}

std::string ProjectEditorModel::automaticName() const {
  const std::string typed = trimmed(name);
  if (!typed.empty()) return typed;
  return inputs_.existing ? inputs_.existing->name : std::string();
}

void ProjectEditorModel::useAutomaticColor() {
  if (!customColor_) return;
  customColor_ = false;
  colorChanged_ = true;
}

void ProjectEditorModel::chooseSwatch(const std::string& hex) {
  if (const std::optional<Rgb> rgb = rgbFromHex(hex)) {
    colorHex_ = hexText(rgb->red / 255.0, rgb->green / 255.0, rgb->blue / 255.0);
  }
  customColor_ = true;
  colorChanged_ = true;
}

bool ProjectEditorModel::swatchSelected(const std::string& hex) const {
  return customColor_ && upper(colorHex_) == hex;
}

std::optional<std::string> ProjectEditorModel::currentColor() const {
  if (!customColor_ || colorHex_.empty()) return std::nullopt;
  const auto& offered = swatches();
  if (std::find(offered.begin(), offered.end(), upper(colorHex_)) != offered.end()) return std::nullopt;
  return colorHex_;
}

void ProjectEditorModel::setFolderOn(bool on) { mappedFolder = on ? inputs_.folder.value_or("") : std::string(); }

EditorCommands::ProjectResult ProjectEditorModel::result() const {
  EditorCommands::ProjectResult result{trimmed(name), chosenClient(), kind, std::nullopt, std::nullopt};
  if (const std::string folder = trimmed(mappedFolder); !folder.empty()) result.folder = folder;
  if (colorChanged_) result.color = customColor_ ? upper(colorHex_) : std::string();
  return result;
}

}  // namespace pendrel
