// The Toggl Track and OpenRouter sheets' texts, for the connected and the unconnected form.
#include "app/ui/editors/core/credential_texts.h"

#include "app/ui/kit/core/typed_values.h"

namespace pendrel {

CredentialTexts togglTokenTexts(bool connected) {
  return {
      connected ? "Manage Toggl Track" : "Connect Toggl Track",
      "Quillfen sends your token to Toggl Track to read project names and time entries. The token is stored in "
      "the keyring.",
      "Find your API token in Toggl Track",
      "https://track.toggl.com/profile",
      connected ? "New API token" : "API token",
      "Remove the saved token and keep previously imported time",
      connected ? "Update token" : "Connect",
      445,
  };
}

CredentialTexts openRouterKeyTexts(bool connected) {
  return {
      connected ? "Manage OpenRouter connection" : "Connect OpenRouter",
      "Quillfen syncs the last 30 completed UTC days. Your management key is stored in the keyring.",
      "Manage keys on OpenRouter",
      "https://openrouter.ai/settings/management-keys",
      connected ? "New management key" : "Management key",
      "Remove the saved key and clear cached OpenRouter activity",
      connected ? "Update key" : "Connect",
      420,
  };
}

std::optional<std::string> typedCredential(std::string_view typed) {
  std::string key = trimmed(typed);
  if (key.empty()) return std::nullopt;
  return key;
}

}  // namespace pendrel
