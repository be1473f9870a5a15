// MenuBarExtra: the tray icon, with its quick view panel and its context menu.
#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>

#include "app/model/ledger_model.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/menubar/quick_view.h"

class QMenu;

namespace pendrel {

// The tray icon lives for the whole process: its look follows the recorder,
// a click opens the quick view, its context menu offers "Open Quillfen" and "Quit".
class MenuBarExtra : public QObject {
  Q_OBJECT

 public:
  MenuBarExtra(FocusRecorder& recorder, LedgerModel& model, std::function<void()> openMain,
               std::function<void()> openSettings, std::function<void()> quit, QObject* parent = nullptr,
               MenuBarQuickView::Runner runner = {});
  ~MenuBarExtra() override;

  QSystemTrayIcon& icon() { return icon_; }
  MenuBarQuickView& popup() { return popup_; }

 private:
  void refresh();

  FocusRecorder& recorder_;
  QSystemTrayIcon icon_;
  MenuBarQuickView popup_;
  QMenu* menu_;
  // A tray shows no text: the tooltip's snooze countdown is redrawn every 30 seconds.
  QTimer tick_;
};

}  // namespace pendrel
