// Progress reports against the install state.
#include "app/ui/update/core/install_state.h"

namespace pendrel {

InstallState InstallState::afterProgress(double reported) const {
  if (kind != Kind::downloading) return *this;
  return reported >= 1 ? preparing() : downloading(reported);
}

}  // namespace pendrel
