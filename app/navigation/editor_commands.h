// The commands each editor's result becomes, in the order its save runs them, with the save's busy text and notice.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/activity_records.h"
#include "app/model/core/snapshot.h"
#include "app/navigation/page.h"
#include "app/navigation/sheet.h"

namespace pendrel::EditorCommands {

// One command of a save. A command whose failure is ignored leaves the save
// going on with the next one; any other failure ends the save.
struct Step {
  std::vector<std::string> arguments;
  bool failureIgnored = false;

  friend bool operator==(const Step&, const Step&) = default;
};

// What a save runs inside one busy action: its commands in order, then the
// snapshot update, then the notice and the page to show. A save that fails
// after a command went through still updates the snapshot.
struct Save {
  std::string busy;
  std::vector<Step> steps;
  std::string notice;
  // The page shown after success, or after a failure once the first command,
  // which makes or renames what the page shows, went through; nothing keeps
  // the current one.
  std::optional<Page> page;
  // Whether the pull requests of newly linked projects are loaded once the
  // busy action has returned, whatever became of it.
  bool loadsNewLinks = false;
};

// What the project editor hands back. A folder is absent when its field was
// empty; a colour is absent when untouched and empty for the automatic one.
struct ProjectResult {
  std::string name;
  std::string client;
  std::string kind;
  std::optional<std::string> folder;
  std::optional<std::string> color;
};

// What the entry editor hands back: minutes or money, the activity kind or
// the expense's description, the task (may be empty), and the reimbursable choice.
struct EntryResult {
  std::string amount;
  std::string text;
  std::string task;
  bool reimbursable = false;
};

// What the client editor hands back: an icon is absent when unchanged and
// empty when it was removed.
struct ClientResult {
  std::string name;
  std::optional<std::string> icon;
};

// The assign-group command that moves an activity's group to `target` over
// the shown snapshot's days; `remember` also keeps the folder for the target.
std::vector<std::string> assignment(const Activity& activity, std::string_view target, const Snapshot& shown,
                                    bool remember);

// The project save of the sheet; `shown` is the snapshot shown when the save
// reaches its commands (the assignment of the sheet's activity needs one).
Save project(const Sheet::ProjectEditor& sheet, const ProjectResult& result, const Snapshot* shown);

// The assignment save; nothing without a shown snapshot, and the sheet stays open.
std::optional<Save> assign(const Sheet::Assign& sheet, const std::string& target, bool remember,
                           const Snapshot* shown);

// Logged human time or an expense on the sheet's project.
Save entry(const Sheet::Entry& sheet, const EntryResult& result);

// The client save; a name that did not change runs no client command.
Save client(const Sheet::Client& sheet, const ClientResult& result);

// The billing editor's own vector, run as it is.
Save billing(std::vector<std::string> arguments);

}  // namespace pendrel::EditorCommands
