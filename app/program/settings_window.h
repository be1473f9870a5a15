// SettingsWindow: the settings window, opened on the page remembered under "settingsTab".
#pragma once

#include <QWidget>

#include "app/model/ledger_model.h"
#include "app/recorder/focus_recorder.h"

namespace pendrel {

class ThemedLabel;

// Its pages come with the settings views; for now it names the page it was
// opened on, and opens the "Connect an agent" sheet when asked.
class SettingsWindow : public QWidget {
  Q_OBJECT

 public:
  SettingsWindow(FocusRecorder& recorder, LedgerModel& model, QWidget* parent = nullptr);

  // The page shown, read from the user settings each time the window opens.
  QString section() const;
  // Shows the window on the remembered page, or brings it to the front.
  void open();

 private:
  void takeAgentSetup(bool requested);

  FocusRecorder& recorder_;
  LedgerModel& model_;
  ThemedLabel* section_;
};

}  // namespace pendrel
