// Integration records: OpenRouter account activity, the Toggl Track account and projects, and the GitHub sign-in state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/decoding.h"

namespace pendrel {

// Activity of the OpenRouter account over a window of UTC days.
struct OpenRouterAccount {
  struct Totals {
    std::string spendUsd{};
    std::int64_t requests = 0;
    std::int64_t tokens = 0;
  };
  struct ModelUsage {
    std::string model{};
    std::string spendUsd{};
    std::int64_t requests = 0;
    std::int64_t tokens = 0;

    const std::string& id() const { return model; }
  };

  std::optional<std::string> start{};
  std::optional<std::string> endExclusive{};
  // Unix seconds.
  double fetchedAt = 0;
  Totals totals{};
  std::vector<ModelUsage> models{};
};

// The linked Toggl Track account.
struct TogglAccount {
  struct Workspace {
    std::int64_t id = 0;
    std::string name{};

    friend bool operator==(const Workspace&, const Workspace&) = default;
  };

  std::string name{};
  std::string email{};
  std::optional<std::int64_t> workspaceId{};
  std::vector<Workspace> workspaces{};

  // The name of the first workspace with workspaceId; nothing without one.
  std::optional<std::string> workspaceName() const;
};

// A Toggl Track project offered for import; read with its keys as written.
struct TogglProject {
  std::int64_t id = 0;
  std::string name{};
  bool archived = false;
  std::optional<std::int64_t> workspaceId{};

  // "Website · #42", or "Website (archived) · #42".
  std::string label() const;

  friend bool operator==(const TogglProject&, const TogglProject&) = default;
};

// The sign-in state of the GitHub command-line tool.
enum class GitHubStatus { connected, missing, unverified, unavailable };

std::string_view rawValue(GitHubStatus status);
std::string_view description(GitHubStatus status);
// The state of exactly that raw value, else nothing.
std::optional<GitHubStatus> parseGitHubStatus(std::string_view text);

void read(const Decoding::Value& value, OpenRouterAccount::Totals& out);
void read(const Decoding::Value& value, OpenRouterAccount::ModelUsage& out);
void read(const Decoding::Value& value, OpenRouterAccount& out);
void read(const Decoding::Value& value, TogglAccount::Workspace& out);
void read(const Decoding::Value& value, TogglAccount& out);
// Always with the fixed keys "id", "name", "archived" and "workspace_id".
void read(const Decoding::Value& value, TogglProject& out);
// A JSON text that is one of the raw values.
void read(const Decoding::Value& value, GitHubStatus& out);

}  // namespace pendrel

template <>
struct std::hash<pendrel::TogglAccount::Workspace> {
  std::size_t operator()(const pendrel::TogglAccount::Workspace& workspace) const noexcept {
    const std::size_t seed = std::hash<std::int64_t>()(workspace.id);
    return seed ^ (std::hash<std::string>()(workspace.name) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
  }
};
