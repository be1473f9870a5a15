// ServiceConnections: the checks, texts and outputs of connecting OpenRouter, Toggl Track and GitHub.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/integration_records.h"

namespace pendrel::ServiceConnections {

inline constexpr std::string_view enterOpenRouterKey = "Enter an OpenRouter management key.";
inline constexpr std::string_view enterTogglToken = "Enter a Toggl Track API token.";
inline constexpr std::string_view connectTogglFirst = "Connect Toggl Track in Settings first.";

// Whether a key or token is short enough to hand to the core: at most 512
// UTF-8 bytes. An empty one passes; the core judges it.
bool fitsSecretInput(std::string_view secret);

// The projects `toggl projects` lists, with the record's own keys. Throws DecodingError.
std::vector<TogglProject> readTogglProjects(std::string_view output);

// The number of entries `toggl import` reports; throws DecodingError unless
// "entries" is an integer.
std::int64_t readImportedEntries(std::string_view output);
// "Imported 1 Toggl time entry", else "Imported <n> Toggl time entries" (0 too).
std::string importedEntriesNotice(std::int64_t entries);

// What `github status` answers: the client's state and the signed-in account.
struct GitHubSignIn {
  GitHubStatus status = GitHubStatus::unavailable;
  std::optional<std::string> login;
};
// Throws DecodingError when the status is missing or not one of the four states.
GitHubSignIn readGitHubStatus(std::string_view output);

}  // namespace pendrel::ServiceConnections
