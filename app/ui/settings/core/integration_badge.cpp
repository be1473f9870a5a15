// The badge's table.
#include "app/ui/settings/core/integration_badge.h"

namespace pendrel {

IntegrationBadge IntegrationBadge::of(bool connected, const std::optional<std::string>& problem) {
  IntegrationBadge badge;
  if (!connected) {
    badge = {"Not connected", "circle.dashed", Tone::notConnected, "Not connected yet"};
  } else if (problem) {
    badge = {"Needs attention", "exclamationmark.triangle.fill", Tone::attention, {}};
  } else {
    badge = {"Active", "checkmark.circle.fill", Tone::active, "Connected and working"};
  }
  if (problem) badge.tooltip = *problem;
  return badge;
}

}  // namespace pendrel
