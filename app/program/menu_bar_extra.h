// MenuBarExtra: the tray icon, with its popup window and its context menu.
#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <QWidget>
#include <functional>

#include "app/model/ledger_model.h"
#include "app/recorder/focus_recorder.h"

namespace pendrel {

// The popup under the tray icon: the recorder's status and the ways into the windows.
class MenuBarPopup : public QWidget {
  Q_OBJECT

 public:
  MenuBarPopup(FocusRecorder& recorder, LedgerModel& model, std::function<void()> openMain,
               std::function<void()> openSettings);

  // Shows the popup beside the tray icon's area, or at the cursor when the tray gives no area.
  void showNear(const QRect& iconArea);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  FocusRecorder& recorder_;
  LedgerModel& model_;
};

// The tray icon lives for the whole process: a click opens the popup, its
// context menu offers "Open Quillfen" and "Quit".
class MenuBarExtra : public QObject {
  Q_OBJECT

 public:
  MenuBarExtra(FocusRecorder& recorder, LedgerModel& model, std::function<void()> openMain,
               std::function<void()> openSettings, std::function<void()> quit, QObject* parent = nullptr);
  ~MenuBarExtra() override;

  QSystemTrayIcon& icon() { return icon_; }
  MenuBarPopup& popup() { return popup_; }

 private:
  void refresh();

  FocusRecorder& recorder_;
  QSystemTrayIcon icon_;
  MenuBarPopup popup_;
  QMenu* menu_;
};

}  // namespace pendrel
