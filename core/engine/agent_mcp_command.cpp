// AgentMCPCommand: the server's argument list and its registration text.
#include "core/engine/agent_mcp_command.h"

#include "core/engine/base/text.h"

namespace pendrel {

std::vector<std::string> AgentMCPCommand::arguments() const {
  const bool writes = allowSetup || diaryRoutine || diaryWorkspace;
  std::vector<std::string> words = {"mcp", writes ? "--access=write" : "--access=read", "--db=" + database};
  if (diaryRoutine) words.push_back("--diary-project=" + diaryRoutine->text());
  if (diaryWorkspace) words.emplace_back("--diary-workspace");
  return words;
}

std::string AgentMCPCommand::registration(std::string_view prefix) const {
  std::string text = std::string(prefix) + " --";
  text += " \\\n  " + shellWord(executable);
  for (const auto& word : arguments()) text += " \\\n  " + shellWord(word);
  return text;
}

}  // namespace pendrel
