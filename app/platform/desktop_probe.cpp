// DesktopProbe: the interface's one out-of-line member, which anchors its signals.
#include "app/platform/desktop_probe.h"

namespace pendrel {

DesktopProbe::~DesktopProbe() = default;

}  // namespace pendrel
