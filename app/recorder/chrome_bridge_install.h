// ChromeBridge::install: the browser tab host installation, run away from the GUI thread.
#pragma once

#include <QFuture>

#include "app/recorder/core/chrome_bridge.h"

namespace pendrel::ChromeBridge {

// Installs from the running application's bundle into the user's home on a
// thread of the global pool, since the copies and manifests block on files.
QFuture<Setup> install();

}  // namespace pendrel::ChromeBridge
