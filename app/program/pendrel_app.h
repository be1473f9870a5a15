// PendrelApp: the application's windows: the main window, the settings window and the tray icon.
#pragma once

#include <QObject>
#include <memory>

#include "app/program/pendrel_lifecycle.h"
#include "app/ui/main/dashboard_views.h"

namespace pendrel {

class MainWindow;
class MenuBarExtra;
class SettingsWindow;
class UpdateChecker;

// Every window gets the lifecycle's one recorder and one model. Nothing here
// starts recording or loads the ledger. With a system tray the program keeps
// running when the main window closes; without one, closing the main window
// quits, since nothing could open it again.
class PendrelApp : public QObject {
  Q_OBJECT

 public:
  explicit PendrelApp(PendrelLifecycle& lifecycle, QObject* parent = nullptr);
  ~PendrelApp() override;

  // Opens the window with the id ("main"), or brings the open one to the front.
  void openWindow(const QString& id);
  void openSettings();
  void quit();

  MainWindow& mainWindow() { return *main_; }
  SettingsWindow& settingsWindow() { return *settings_; }
  // Nothing when the desktop has no system tray.
  MenuBarExtra* menuBarExtra() { return extra_.get(); }
  // Nothing in a build that does not update itself.
  UpdateChecker* updateChecker() { return updates_.get(); }

 private:
  // The views the main window's pages and sheets are made of.
  DashboardViews dashboardViews();

  PendrelLifecycle& lifecycle_;
  // Made before the main window, whose sidebar shows it; nothing in a build that does not update itself.
  std::unique_ptr<UpdateChecker> updates_;
  std::unique_ptr<MainWindow> main_;
  std::unique_ptr<SettingsWindow> settings_;
  std::unique_ptr<MenuBarExtra> extra_;
};

}  // namespace pendrel
