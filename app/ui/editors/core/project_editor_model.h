// ProjectEditorModel: the project sheet's inputs, working values, what it shows and the five values it hands back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/model/core/activity_records.h"
#include "app/navigation/editor_commands.h"

namespace pendrel {

class ProjectEditorModel {
 public:
  // The value of "New client…" in the client menu: U+0001 and "new-client".
  static const std::string newClient;
  // The seven swatch colours, in order.
  static const std::vector<std::string>& swatches();

  struct Inputs {
    // The folder of the activity the sheet was opened from.
    std::optional<std::string> folder;
    std::optional<Project> existing;
    std::vector<std::string> clients;
    std::optional<std::string> initialClient;
    std::string selfClient;
  };
  // Ordering of client names; the sheet passes the locale's case-insensitive collation.
  using Less = std::function<bool(const std::string&, const std::string&)>;
  using Choice = std::pair<std::string, std::string>;

  // Seeded from the inputs, the client rule applied once after. `storedColor`
  // is the existing project's chosen colour ("#RRGGBB"), when it has one.
  ProjectEditorModel(Inputs inputs, std::optional<std::string> storedColor);

  const Inputs& inputs() const { return inputs_; }
  std::string name;
  std::string mappedFolder;
  std::string newClientName;
  std::string kind = "billable";
  const std::string& client() const { return client_; }
  // Another client brings its kind in line: the own work leaves client work
  // for internal, any other client is client work.
  void setClient(std::string client);

  // The new client's name for the marker, else the client; trimmed either way.
  std::string chosenClient() const;
  bool canSave() const;
  std::string title() const;
  std::optional<std::string> subtitle() const;
  std::string primaryTitle() const;
  // The client group hides only a client the opener chose for a new project.
  bool showsClientGroup() const;
  bool showsNewClientName() const { return client_ == newClient; }
  bool showsKind() const { return client_ == inputs_.selfClient; }
  // The menu's clients, each once and ordered, the own work marked; then "New client…".
  std::vector<std::vector<Choice>> clientMenu(const Less& less) const;

  // The colour: the automatic one of `automaticName`, or `colorHex`.
  bool customColor() const { return customColor_; }
  const std::string& colorHex() const { return colorHex_; }
  std::string automaticName() const;
  // "Auto": back to the automatic colour; nothing while it is in use.
  void useAutomaticColor();
  // A swatch; a text that does not read leaves the colour as it was.
  void chooseSwatch(const std::string& hex);
  bool swatchSelected(const std::string& hex) const;
  // A chosen colour the swatches do not offer, shown beside them.
  std::optional<std::string> currentColor() const;

  // The folder switch, shown only for an activity's folder.
  bool folderOn() const { return !mappedFolder.empty(); }
  void setFolderOn(bool on);

  EditorCommands::ProjectResult result() const;

 private:
  Inputs inputs_;
  std::string client_;
  bool customColor_ = false;
  bool colorChanged_ = false;
  std::string colorHex_;
};

}  // namespace pendrel
