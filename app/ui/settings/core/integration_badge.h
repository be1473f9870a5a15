// IntegrationBadge: what an integration card's status badge says, from whether it is connected and its problem.
#pragma once

#include <optional>
#include <string>

namespace pendrel {

struct IntegrationBadge {
  // How the badge is coloured: muted, orange or green.
  enum class Tone { notConnected, attention, active };

  std::string text;
  std::string symbol;
  Tone tone;
  std::string tooltip;

  // The problem shows in the tooltip whether connected or not.
  static IntegrationBadge of(bool connected, const std::optional<std::string>& problem);
  // What assistive technologies read: "GitHub: Active".
  std::string accessibleName(const std::string& title) const { return title + ": " + text; }
};

}  // namespace pendrel
