// The texts and hand-back of the sheets that connect Toggl Track and OpenRouter with a secret credential.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pendrel {

struct CredentialTexts {
  std::string title;
  std::string explanation;
  std::string linkTitle;
  // A fixed https page of the service.
  std::string linkTarget;
  std::string fieldLabel;
  // The Disconnect button's tooltip; the button exists only while connected.
  std::string disconnectHelp;
  std::string primary;
  int width = 0;
};

CredentialTexts togglTokenTexts(bool connected);
CredentialTexts openRouterKeyTexts(bool connected);

// The credential as handed back: the typed text trimmed; nothing while that is empty.
std::optional<std::string> typedCredential(std::string_view typed);

}  // namespace pendrel
