// UpdateNoticeLook: what the sidebar's update notice shows for each install state.
#pragma once

#include <string>

#include "app/ui/update/core/install_state.h"

namespace pendrel {

struct UpdateNoticeLook {
  enum class Icon {
    // A determinate ring at `fraction`.
    progress,
    // An indeterminate spinner.
    spinner,
    // "arrow.clockwise.circle.fill"
    restart,
    // "arrow.down.circle.fill"
    available,
  };

  Icon icon = Icon::available;
  double fraction = 0;
  std::string title;
  std::string tooltip;
  // The title, ": Quillfen " and the version.
  std::string accessibleName;

  friend bool operator==(const UpdateNoticeLook&, const UpdateNoticeLook&) = default;

  // The look for the state of the preparation of `version`.
  static UpdateNoticeLook of(const InstallState& state, const std::string& version);
  // The whole percentage of a fraction, its fractional part dropped: 0.999 is 99.
  static int percent(double fraction);
};

}  // namespace pendrel
