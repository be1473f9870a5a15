// TrackingPermissions: the panel that shows whether window titles can be read and turns starting at login on and off.
#pragma once

#include <QMetaObject>
#include <QTimer>
#include <QWidget>
#include <map>
#include <optional>
#include <string>

#include "app/platform/platform_permissions.h"
#include "app/ui/rules/core/permission_rows.h"

class QLabel;

namespace pendrel {

class SheetButton;
class SheetMessage;

// One row per permission and the message line below them. The states are
// read when the panel is made, again whenever the application becomes
// active, and, for window titles, every 2 seconds while they are missing and
// the panel is shown. A change a button starts runs to its end even when the
// panel is gone meanwhile; only then nothing shows it.
class TrackingPermissions : public QWidget {
  Q_OBJECT

 public:
  // `permissions` must outlive the panel.
  explicit TrackingPermissions(PlatformPermissions& permissions, QWidget* parent = nullptr);

  const PermissionRows::State& state() const { return state_; }
  const std::optional<QString>& error() const { return error_; }
  // The poll of window titles; runs only while they are missing and the panel is shown.
  const QTimer& poll() const { return poll_; }

  // Checks whether Chrome may be automated, asking the user when `prompt`;
  // dropped while a check runs. Only where the platform could allow it.
  void updateChromeAccess(bool prompt);
  // Turns starting at login the other way.
  void updateLoginItem();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  struct RowView {
    QLabel* symbol;
    QLabel* title;
    QLabel* check;
    QLabel* detail;
    SheetButton* button;
  };

  void addRow(const PermissionRows::Row& row);
  void refresh();
  void readTitles();
  // What the application reads again each time it becomes active.
  void reread();

  PlatformPermissions& permissions_;
  PermissionRows::State state_;
  std::optional<QString> error_;
  std::map<std::string, RowView> rows_;
  SheetMessage* message_;
  QTimer poll_;
  QMetaObject::Connection activation_;
};

}  // namespace pendrel
