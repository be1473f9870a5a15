// GeneralPage: the settings window's first page: snoozing tracking, its status, the permissions and the welcome again.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "app/ui/settings/welcome_screen.h"

class QMenu;

namespace pendrel {

class FocusRecorder;
class LedgerModel;
class PlatformPermissions;
class SheetButton;
class TrackingPermissions;
class TrackingStatusLabel;

// Changes nothing itself but the recorder's snooze; the welcome screen it
// shows again tells it nothing and sets no user default when it closes.
class GeneralPage : public QWidget {
  Q_OBJECT

 public:
  using Reveal = std::function<void(const std::string& path)>;

  // `permissions` must outlive the page.
  GeneralPage(LedgerModel& model, FocusRecorder& recorder, PlatformPermissions& permissions, Reveal reveal,
              QWidget* parent = nullptr);

  // "Snooze" while sampling, else "Resume"; disabled until the recorder is ready.
  SheetButton* snoozeButton() const { return snooze_; }
  // The snooze items, rebuilt each time the menu opens.
  QMenu* snoozeMenu() const { return menu_; }
  TrackingStatusLabel* statusLabel() const { return status_; }
  TrackingPermissions* permissions() const { return permissions_; }
  SheetButton* showWelcomeButton() const { return showWelcome_; }
  // Whether the welcome screen is shown, and the one shown.
  bool showWelcome() const { return bool(welcome_); }
  WelcomeScreen* welcome() const { return welcome_; }
  // Shows a new welcome screen, unless one is shown.
  void presentWelcome();

 private:
  void refreshSnooze();
  void openMenu();

  LedgerModel& model_;
  FocusRecorder& recorder_;
  Reveal reveal_;
  SheetButton* snooze_;
  QMenu* menu_;
  TrackingStatusLabel* status_;
  TrackingPermissions* permissions_;
  SheetButton* showWelcome_;
  QPointer<WelcomeScreen> welcome_;
};

}  // namespace pendrel
