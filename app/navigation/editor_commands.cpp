// Editor results as command vectors: user text only ever as an option's value or after "--".
#include "app/navigation/editor_commands.h"

#include <utility>

#include "app/model/core/command_arguments.h"

namespace pendrel::EditorCommands {

namespace {

// The repositories of the project's folders; its failure never ends a save.
Step autolink(std::string_view project) {
  return {CommandArguments({"github", "autolink"}).option("--project", project).vector(), true};
}

Step run(const CommandArguments& command) { return {command.vector(), false}; }

void optionWhenPresent(CommandArguments& command, std::string_view name, const std::optional<std::string>& value) {
  if (value) command.option(name, *value);
}

}  // namespace

std::vector<std::string> assignment(const Activity& activity, std::string_view target, const Snapshot& shown,
                                    bool remember) {
  CommandArguments command({"assign-group"});
  command.option("--provider", activity.provider).option("--start", shown.start).option("--end", shown.endExclusive);
  optionWhenPresent(command, "--folder", activity.folder);
  optionWhenPresent(command, "--branch", activity.branch);
  optionWhenPresent(command, "--project", activity.project);
  optionWhenPresent(command, "--task", activity.task);
  if (remember) command.flag("--save-folder");
  command.positional(std::string(target));
  return command.vector();
}

Save project(const Sheet::ProjectEditor& sheet, const ProjectResult& result, const Snapshot* shown) {
  Save save{"Saving project…", {}, "Project saved", Page::project(result.name), true};
  CommandArguments add({"project", "add"});
  add.option("--kind", result.kind);
  if (!sheet.project) add.flag("--new-only");
  if (!result.client.empty()) add.option("--client", result.client);
  if (!sheet.activity && result.folder) add.option("--folder", *result.folder);
  save.steps.push_back(run(add.positional(result.name)));
  if (result.color) {
    save.steps.push_back(
        run(CommandArguments({"appearance"}).option("--project", result.name).option("--color", *result.color)));
  }
  if (sheet.activity && shown) {
    save.steps.push_back({assignment(*sheet.activity, result.name, *shown, result.folder.has_value()), false});
  }
  if (result.folder) save.steps.push_back(autolink(result.name));
  return save;
}

std::optional<Save> assign(const Sheet::Assign& sheet, const std::string& target, bool remember,
                           const Snapshot* shown) {
  if (!shown) return std::nullopt;
  Save save{"Assigning activity…", {{assignment(sheet.activity, target, *shown, remember), false}},
            "Activity assigned to " + target, std::nullopt, remember};
  if (remember) save.steps.push_back(autolink(target));
  return save;
}

Save entry(const Sheet::Entry& sheet, const EntryResult& result) {
  CommandArguments command({sheet.expense ? "expense" : "time"});
  if (sheet.expense) {
    command.option("--amount", result.amount);
  } else {
    command.option("--minutes", result.amount).option("--activity", result.text);
  }
  if (!result.task.empty()) command.option("--task", result.task);
  if (sheet.expense && result.reimbursable) command.flag("--reimburse");
  command.positional(sheet.project.name);
  if (sheet.expense) command.positional(result.text);
  return {"Saving entry…", {run(command)}, "Entry saved", std::nullopt, false};
}

Save client(const Sheet::Client& sheet, const ClientResult& result) {
  const bool unchanged = sheet.name && *sheet.name == result.name;
  Save save{"Saving client…", {}, !sheet.name ? "Client created" : unchanged ? "Client updated" : "Client renamed",
            Page::client(result.name), false};
  if (!unchanged) {
    CommandArguments saveClient({"client", "save"});
    optionWhenPresent(saveClient, "--previous", sheet.name);
    save.steps.push_back(run(saveClient.positional(result.name)));
  }
  if (result.icon) {
    save.steps.push_back(
        run(CommandArguments({"appearance"}).option("--client", result.name).option("--icon", *result.icon)));
  }
  return save;
}

Save billing(std::vector<std::string> arguments) {
  return {"Saving billing rates…", {{std::move(arguments), false}}, "Billing rates saved", std::nullopt, false};
}

}  // namespace pendrel::EditorCommands
