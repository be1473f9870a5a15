// The recorder's status in the views: the status text, the snooze menu and the toolbar's tracking pill.
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QTimer>
#include <functional>

#include "app/recorder/focus_recorder.h"

class QMenu;
class QAction;

namespace pendrel {

// The recorder's one-line status, with the snooze countdown, redrawn every second.
class TrackingStatusLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TrackingStatusLabel(FocusRecorder& recorder, QWidget* parent = nullptr);

 private:
  void refresh();

  FocusRecorder& recorder_;
  QTimer tick_;
};

// The dot beside the status: white at 55 % while not sampling; while sampling green when an
// application is recorded, else the desktop's orange.
QColor trackingDotColor(const FocusRecorder& recorder);

// Adds the snooze entries for the recorder's state to `menu`, the rules
// entry when `showRules` is given, and answers the actions it added.
QList<QAction*> addSnoozeMenuItems(QMenu& menu, FocusRecorder& recorder, std::function<void()> showRules = {});

// The capsule in the main window's toolbar: a dot, the status text and a
// symbol, opening the snooze menu when clicked; disabled until the
// recorder is ready.
class TrackingPill : public QAbstractButton {
  Q_OBJECT

 public:
  explicit TrackingPill(FocusRecorder& recorder, std::function<void()> showRules = {}, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  // The symbol's name for the recorder's state: what clicking offers.
  std::string symbol() const;
  QString statusText() const;
  // The menu the pill opens; rebuilt each time it opens.
  QMenu* menu() const { return menu_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refresh();
  void openMenu();

  FocusRecorder& recorder_;
  std::function<void()> showRules_;
  QMenu* menu_;
  QTimer tick_;
};

}  // namespace pendrel
