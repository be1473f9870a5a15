// SettingsWindow: the fixed settings window with its page picker, the page, its editor sheets and the error alert.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "app/ui/kit/error_alert.h"
#include "app/ui/settings/core/settings_section.h"
#include "app/ui/settings/core/settings_sheet.h"
#include "app/ui/settings/privacy_page.h"
#include "app/ui/settings/settings_editor_router.h"
#include "app/ui/settings/settings_view_state.h"

class QScrollArea;

namespace pendrel {

class BusyPill;
class DesktopPermissions;
class FocusRecorder;
class LedgerModel;
class PendrelSettings;
class SheetHeader;
class SheetModePicker;

// The page is the one stored under "settingsTab" (General for anything
// else) and follows every write of it. Until the model shows a snapshot the
// page area reads "Loading…". What was typed into the exchange rate and the
// model search stays across pages until the window closes. Model errors show
// in an alert titled "Quillfen" while the window is shown and the user was
// in it last (or the main window is not shown); closing the alert clears the
// error. Asking for the agent set-up (also before the window opened) turns
// to Integrations and presents its sheet.
class SettingsWindow : public QWidget {
  Q_OBJECT

 public:
  SettingsWindow(FocusRecorder& recorder, LedgerModel& model, QWidget* parent = nullptr,
                 PrivacyPage::Reveal reveal = nullptr, ProviderSheets providers = {});
  ~SettingsWindow() override;

  SettingsSection tab() const;
  // The shown page's raw value.
  QString section() const;
  // Shows the window on the stored page with a fresh page, or brings it to the front.
  void open();

  // The editor sheet chosen; a sheet of another id replaces the shown one.
  const std::optional<SettingsSheet>& sheet() const { return sheet_; }
  void setSheet(std::optional<SettingsSheet> sheet);
  // The presented sheet's dialog; nothing while none shows.
  QDialog* shownSheet() const { return shown_; }

  SheetHeader* header() const { return header_; }
  SheetModePicker* picker() const { return picker_; }
  // Nothing until a snapshot is shown.
  PendrelSettings* page() const { return page_; }
  QWidget* loading() const { return loading_; }
  QScrollArea* scrollArea() const { return scroll_; }
  BusyPill* busyPill() const { return pill_; }
  QMessageBox* alert() const { return alert_->box(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void showTab();
  void showPage();
  void placePill();
  void showBusy();
  void showError();
  void takeAgentSetup(bool requested);
  // The sheet's editor; nothing where it has none.
  QDialog* editor(const SettingsSheet& sheet);

  FocusRecorder& recorder_;
  LedgerModel& model_;
  // Asked by the General page's permissions, which go before it.
  std::unique_ptr<DesktopPermissions> system_;
  PrivacyPage::Reveal reveal_;
  SettingsEditorRouter router_;
  SheetHeader* header_;
  SheetModePicker* picker_;
  QWidget* area_;
  QWidget* loading_;
  QScrollArea* scroll_;
  BusyPill* pill_;
  PendrelSettings* page_ = nullptr;
  // What the pages keep across a change of page while the window is open.
  SettingsViewState viewState_;
  std::optional<SettingsSheet> sheet_;
  QPointer<QDialog> shown_;
  ErrorAlert* alert_;
};

}  // namespace pendrel
