// SettingsViewState: what the user typed on the settings pages that a change of page keeps.
#pragma once

#include <QString>
#include <optional>

namespace pendrel {

// The window keeps it while it is open and hands it to each page it makes;
// closing the window starts it afresh.
struct SettingsViewState {
  // The token price list's search text.
  QString modelFilter;
  // The exchange rate as typed since the last save that succeeded; nothing
  // shows the stored rate.
  std::optional<QString> usdRate;
};

}  // namespace pendrel
