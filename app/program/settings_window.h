// SettingsWindow: the settings window, opened on the page remembered under "settingsTab".
#pragma once

#include <QWidget>
#include <memory>

#include "app/model/ledger_model.h"
#include "app/platform/platform_permissions.h"
#include "app/recorder/focus_recorder.h"

namespace pendrel {

class SlackTrackingSettings;
class ThemedLabel;
class TrackingPermissions;

// Its pages come with the settings views; until then it names the page it was
// opened on, shows the tracking permissions and the Slack settings below, and
// opens the "Connect an agent" sheet when asked.
class SettingsWindow : public QWidget {
  Q_OBJECT

 public:
  SettingsWindow(FocusRecorder& recorder, LedgerModel& model, QWidget* parent = nullptr);
  ~SettingsWindow() override;

  // The page shown, read from the user settings each time the window opens.
  QString section() const;
  // Shows the window on the remembered page, or brings it to the front.
  void open();

  TrackingPermissions* permissions() const { return permissions_; }
  SlackTrackingSettings* slack() const { return slack_; }

 private:
  // The shown snapshot's clients and projects, for the Slack settings.
  void showSnapshot();
  void takeAgentSetup(bool requested);

  FocusRecorder& recorder_;
  LedgerModel& model_;
  // Asked by the permissions panel, which therefore goes first.
  std::unique_ptr<DesktopPermissions> system_;
  ThemedLabel* section_;
  TrackingPermissions* permissions_;
  SlackTrackingSettings* slack_;
};

}  // namespace pendrel
