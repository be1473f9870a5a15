#include "app/recorder/core/settings_commands.h"

#include "app/model/core/command_arguments.h"

namespace pendrel::SettingsCommands {

namespace {

void clientOrClear(CommandArguments& command, const std::optional<std::string>& client) {
  if (client) {
    command.option("--client", *client);
  } else {
    command.flag("--clear");
  }
}

}  // namespace

std::vector<std::string> keepDetails(bool on) { return {"details", "--state", on ? "on" : "off"}; }

std::vector<std::string> chromeClient(const std::string& profileID, const std::optional<std::string>& client) {
  CommandArguments command({"chrome-client"});
  clientOrClear(command, client);
  command.positional(profileID);
  return command.vector();
}

std::vector<std::string> slackClient(const std::optional<std::string>& id, const std::optional<std::string>& workspace,
                                     const std::optional<std::string>& desktopName,
                                     const std::optional<std::string>& client) {
  CommandArguments command({"slack-client"});
  clientOrClear(command, client);
  if (id) command.option("--id", *id);
  if (workspace) command.option("--workspace", *workspace);
  if (desktopName) command.option("--desktop-name", *desktopName);
  return command.vector();
}

std::vector<std::string> deleteDetails() { return {"focus", "delete-details", "--all"}; }

}  // namespace pendrel::SettingsCommands
