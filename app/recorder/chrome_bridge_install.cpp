// The browser tab host installation in the background, and the recorder's one outcome of it.
#include "app/recorder/chrome_bridge_install.h"

#include <QtConcurrent/QtConcurrentRun>

#include "app/recorder/focus_recorder.h"
#include "app/runner/gui_thread.h"
#include "app/runner/ledger_runner.h"
#include "core/platform/folders.h"

namespace pendrel {

QFuture<ChromeBridge::Setup> ChromeBridge::install() {
  return QtConcurrent::run(&Ledger::threads(Ledger::Pool::background), [] { return installNow(Bundle::running(), homeFolder()); });
}

void FocusRecorder::installChromeBridge() {
  if (chromeSetup_ || isDemo() || installingChromeBridge_) return;
  installingChromeBridge_ = true;
  GuiThread::whenEnded(ChromeBridge::install(), this, [this](QFuture<ChromeBridge::Setup> setup) {
    installingChromeBridge_ = false;
    setChromeSetup(setup.result());
  });
}

}  // namespace pendrel
