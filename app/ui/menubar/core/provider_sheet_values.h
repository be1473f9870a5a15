// What the provider sheets start from and hand back: the credential, the key's alias and the project choices.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/model/core/provider_usage_account.h"

namespace pendrel {

struct Project;

// The credential the sheet hands back: for Higgsfield the trimmed key id,
// ":" and the trimmed secret, both needed; for the others the trimmed
// secret. Nothing while a needed text is blank.
std::optional<std::string> providerCredential(AIProvider provider, std::string_view keyID, std::string_view secret);

// The key's own name, or empty when it has none (its name is its id).
std::string initialAlias(const ProviderUsage::Line& key);
// The alias handed back: the trimmed field for Higgsfield, nothing for the others.
std::optional<std::string> sentAlias(AIProvider provider, std::string_view typed);

// "Unassigned" (no project), then each project's name, with " / " and its
// client when it has one, standing for the name.
std::vector<std::pair<std::optional<std::string>, std::string>> projectChoices(const std::vector<Project>& projects);

// The key's project and client, the present ones joined by " / ".
std::string assignmentText(const ProviderUsage::Line& key);

}  // namespace pendrel
