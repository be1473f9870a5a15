// IntegrationBadge: what an integration card's status badge says, from whether it is connected and its problem;
// IntegrationCardState: everything an integration card's frame shows.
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

// What an integration card shows; the page passes it again whenever it changes.
struct IntegrationCardState {
  std::string title{};
  std::string icon{};
  bool connected = false;
  std::optional<std::string> problem{};
  std::optional<std::string> account{};
  std::string purpose{};

  friend bool operator==(const IntegrationCardState&, const IntegrationCardState&) = default;
};

}  // namespace pendrel
