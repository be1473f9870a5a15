// The GitHub card's values: its frame and, by the sign-in state, the checking row, the linked-repository text or
// the set-up steps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/integration_records.h"
#include "app/ui/settings/core/integration_badge.h"

namespace pendrel::GitHubCardValues {

struct Step {
  std::string text;
  bool done = false;
  // A command the user runs in a terminal, shown with its copy button.
  std::optional<std::string> command{};

  friend bool operator==(const Step&, const Step&) = default;
};

struct Content {
  // Before the first answer: the spinner and "Checking GitHub CLI…".
  enum class Kind { checking, connected, steps };
  Kind kind = Kind::checking;
  // Connected: how many projects have a repository.
  std::string repositories{};
  // Not connected: the three steps, the last one ending in "Check again".
  std::vector<Step> steps{};
  // Only when the client did not answer.
  std::optional<std::string> note{};

  friend bool operator==(const Content&, const Content&) = default;
};

inline constexpr const char* checkingText = "Checking GitHub CLI\u2026";

IntegrationCardState card(const std::optional<GitHubStatus>& status, const std::optional<std::string>& login);
Content content(const std::optional<GitHubStatus>& status, std::int64_t linkedProjects);
// The count written as digits without grouping: "1234 projects have a linked repository. …".
std::string repositoriesText(std::int64_t linkedProjects);

}  // namespace pendrel::GitHubCardValues
