// ClientEditorModel: the client sheet's name and icon state, what it shows and what it hands back.
#pragma once

#include <optional>
#include <string>

#include "app/navigation/editor_commands.h"

namespace pendrel {

struct ClientEditorModel {
  // The client's name when editing; nothing for a new client.
  std::optional<std::string> previous;
  // Whether the shared choices hold an icon file for `previous`.
  bool storedIcon = false;

  std::string name;
  // The PNG written for a newly chosen image.
  std::optional<std::string> icon;
  bool removed = false;
  // The last icon failure; only a chosen icon clears it.
  std::optional<std::string> problem;

  ClientEditorModel(std::optional<std::string> previous, bool storedIcon);

  // A new image first, then the removal, then the stored icon.
  bool hasIcon() const;
  bool canSubmit() const;
  std::string title() const;
  std::string subtitle() const;
  std::string primaryTitle() const;

  void chose(std::string path);
  void remove();
  void failed(std::string message) { problem = std::move(message); }

  EditorCommands::ClientResult result() const;
};

}  // namespace pendrel
