// UpdateAlerts: the texts and buttons of the update checker's alerts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pendrel {

struct UpdateAlert {
  std::string message;
  std::string informative;
  // In order, the first one the default; none for the alert's single OK button.
  std::vector<std::string> buttons;

  friend bool operator==(const UpdateAlert&, const UpdateAlert&) = default;
};

namespace UpdateAlerts {

// What the update alert tells of a newer version.
struct Offer {
  std::string version;
  std::string installed;
  // The feed's notes; empty ones are left out.
  std::optional<std::string> notes;
  // Why the running copy cannot replace itself.
  std::optional<std::string> problem;
  // Whether the feed offers a release this copy can check and install.
  bool installable = false;
  // The last preparation's failure.
  std::optional<std::string> lastFailure;
  // Whether a copy of this version is staged.
  bool ready = false;
};

// Ends the update alert's instructions, in either form.
inline constexpr std::string_view dataStays = " Your ledger and settings stay as they are.";

UpdateAlert upToDate(std::string_view installed);
// `description` ends with a full stop.
UpdateAlert checkFailed(std::string_view description);
// A check was asked for while one runs: its outcome follows when it ends.
UpdateAlert stillChecking();
// The manual form (Download, Later) when the copy cannot replace itself or
// nothing installable is offered; else the automatic form.
UpdateAlert update(const Offer& offer);
// Whether update() gives the manual form.
bool isManual(const Offer& offer);
// A preparation the user asked to install failed: Download, Cancel.
UpdateAlert updateFailed(std::string_view description);
// The swap could not be started.
UpdateAlert swapFailed(std::string_view description);

}  // namespace UpdateAlerts
}  // namespace pendrel
