// AppMenuCommands: the application's menus: File, View, Tracking and Help.
#pragma once

#include <QObject>
#include <functional>

#include "app/recorder/focus_recorder.h"

class QMenu;
class QMenuBar;

namespace pendrel {

// The items never touch the ledger: they post a request to the main window,
// raise a flag for the settings window, open the settings window on a page,
// or open a web link. The Tracking menu follows the recorder: its snooze
// items are enabled only once the recorder is ready.
class AppMenuCommands : public QObject {
  Q_OBJECT

 public:
  struct Actions {
    // Opens the main window, or brings the open one to the front.
    std::function<void()> openMain;
    // Opens the settings window, or brings it to the front.
    std::function<void()> openSettings;
    std::function<void()> quit;
    // The update check the user asks for; none in a build that does not update itself, which has no such item.
    std::function<void()> checkForUpdates = {};
  };

  // Fills `menuBar`, which must be empty.
  AppMenuCommands(FocusRecorder& recorder, Actions actions, QMenuBar& menuBar);

 private:
  void fillFile(QMenu& menu);
  void fillView(QMenu& menu);
  void fillTracking();
  void fillHelp(QMenu& menu);
  void openIntegrations();

  FocusRecorder& recorder_;
  Actions actions_;
  QMenu* tracking_;
};

}  // namespace pendrel
