// The alerts' texts, composed in the order they are read.
#include "app/ui/update/core/update_alerts.h"

namespace pendrel::UpdateAlerts {
namespace {

std::string text(std::string_view value) { return std::string(value); }

}  // namespace

UpdateAlert upToDate(std::string_view installed) {
  return {"Quillfen is up to date", "You have the newest version, " + text(installed) + ".", {}};
}

UpdateAlert checkFailed(std::string_view description) {
  return {"Quillfen couldn't check for updates", text(description) + " Check your internet connection and try again.",
          {}};
}

UpdateAlert stillChecking() {
  return {"Quillfen is checking for updates", "You'll see the result as soon as the check ends.", {}};
}

bool isManual(const Offer& offer) { return offer.problem.has_value() || !offer.installable; }

UpdateAlert update(const Offer& offer) {
  std::string informative = "You have " + offer.installed + ".";
  if (offer.notes && !offer.notes->empty()) informative += "\n\n" + *offer.notes;
  if (offer.problem) informative += "\n\n" + *offer.problem;
  std::vector<std::string> buttons;
  if (isManual(offer)) {
    // Linux has no Applications folder to drag into: the archive is unpacked where this copy is.
    informative += "\n\nDownload it and unpack it in place of this copy.";
    buttons = {"Download", "Later"};
  } else {
    if (offer.lastFailure) informative += "\n\nThe last attempt failed: " + *offer.lastFailure;
    informative += "\n\nQuillfen will quit, update itself and open again.";
    buttons = {offer.ready ? "Restart to Update" : "Install and Restart", "Later"};
  }
  informative += dataStays;
  return {"Quillfen " + offer.version + " is available", std::move(informative), std::move(buttons)};
}

UpdateAlert updateFailed(std::string_view description) {
  return {"Quillfen couldn't update itself",
          text(description) + "\n\nYou can download the new version and install it by hand instead.",
          {"Download", "Cancel"}};
}

UpdateAlert swapFailed(std::string_view description) {
  return {"Quillfen couldn't update itself", text(description), {}};
}

}  // namespace pendrel::UpdateAlerts
