// The provider sheets' values.
#include "app/ui/menubar/core/provider_sheet_values.h"

#include "app/model/core/snapshot.h"
#include "app/ui/editors/core/credential_texts.h"
#include "app/ui/kit/core/typed_values.h"

namespace pendrel {

std::optional<std::string> providerCredential(AIProvider provider, std::string_view keyID, std::string_view secret) {
  const std::optional<std::string> typed = typedCredential(secret);
  if (provider != AIProvider::higgsfield || !typed) return typed;
  const std::optional<std::string> id = typedCredential(keyID);
  if (!id) return std::nullopt;
  return *id + ":" + *typed;
}

std::string initialAlias(const ProviderUsage::Line& key) { return key.name == key.id ? "" : key.name; }

std::optional<std::string> sentAlias(AIProvider provider, std::string_view typed) {
  if (provider != AIProvider::higgsfield) return std::nullopt;
  return trimmed(typed);
}

std::vector<std::pair<std::optional<std::string>, std::string>> projectChoices(const std::vector<Project>& projects) {
  std::vector<std::pair<std::optional<std::string>, std::string>> choices{{std::nullopt, "Unassigned"}};
  for (const Project& project : projects) {
    choices.emplace_back(project.name, project.client ? project.name + " / " + *project.client : project.name);
  }
  return choices;
}

std::string assignmentText(const ProviderUsage::Line& key) {
  if (key.project && key.client) return *key.project + " / " + *key.client;
  return key.project.value_or(key.client.value_or(""));
}

}  // namespace pendrel
