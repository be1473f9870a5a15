// Icon, title, tooltip and accessible name per install state.
#include "app/ui/update/core/update_notice_look.h"

namespace pendrel {

int UpdateNoticeLook::percent(double fraction) { return static_cast<int>(fraction * 100.0); }

UpdateNoticeLook UpdateNoticeLook::of(const InstallState& state, const std::string& version) {
  UpdateNoticeLook look;
  const std::string downloading = "Downloading Quillfen " + version + ". Click to see what's new.";
  switch (state.kind) {
    case InstallState::Kind::downloading:
      if (state.fraction > 0) {
        look = {Icon::progress, state.fraction, "Downloading " + std::to_string(percent(state.fraction)) + "%",
                downloading, {}};
      } else {
        look = {Icon::spinner, 0, "Getting update\u2026", downloading, {}};
      }
      break;
    case InstallState::Kind::preparing:
      look = {Icon::spinner, 0, "Getting update\u2026", downloading, {}};
      break;
    case InstallState::Kind::ready:
      look = {Icon::restart, 0, "Restart to Update",
              "Quillfen " + version + " is ready. Click to quit, update and reopen Quillfen.", {}};
      break;
    case InstallState::Kind::idle:
    case InstallState::Kind::failed:
      look = {Icon::available, 0, "Update available",
              "Quillfen " + version + " is available. Click to see what's new and install it.", {}};
      break;
  }
  look.accessibleName = look.title + ": Quillfen " + version;
  return look;
}

}  // namespace pendrel
