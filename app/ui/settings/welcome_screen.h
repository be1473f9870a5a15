// WelcomeScreen: the first-run sheet: what Quillfen does, which tracking sources work here, and the first project.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "app/ui/kit/themed_label.h"
#include "app/ui/settings/core/welcome_form.h"
#include "app/ui/settings/welcome_permissions.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace pendrel {

class BusyIndicator;
class FocusRecorder;
class LedgerModel;
class SheetButton;
class WelcomeField;

// Three steps over a footer with Skip (Escape), the step count, Back and
// Continue or Start tracking (Return). Every showing is a new screen, so it
// starts on the first step with empty fields. The screen closes itself only
// by finishing the dialog; what a closing means is the presenter's business.
// It may stand as a dialog of its own or as the content of another: either
// way, while the first project is being saved, nothing closes it (Escape,
// Return, the window's close and reject() are refused).
class WelcomeScreen : public QDialog {
  Q_OBJECT

 public:
  using Reveal = WelcomePermissions::Reveal;

  // `onProjectCreated` hears the name of the project made, once the reloaded
  // snapshot lists it; without one nothing is told.
  WelcomeScreen(LedgerModel& model, FocusRecorder& recorder, Reveal reveal,
                std::function<void(const std::string&)> onProjectCreated = {}, QWidget* parent = nullptr);
  ~WelcomeScreen() override;

  WelcomeStep step() const { return step_; }
  void setStep(WelcomeStep step);
  bool saving() const { return saving_; }
  const std::optional<std::string>& saveError() const { return saveError_; }
  // The form as typed, with what the shown snapshot says of the ledger.
  WelcomeForm form() const;

  // Runs the first project's command: with an empty name it only closes;
  // with an invalid rate, or while saving, it does nothing.
  void startTracking();

  // The step shown now; the permissions step exists only while shown.
  QWidget* content() const { return content_; }
  WelcomePermissions* permissions() const { return permissions_; }
  QLineEdit* nameEdit() const;
  QLineEdit* clientEdit() const;
  QLineEdit* rateEdit() const;
  WelcomeField* rateField() const { return rate_; }
  QLabel* messageLabel() const { return message_; }
  QLabel* countLabel() const { return count_; }
  SheetButton* skipButton() const { return skip_; }
  SheetButton* backButton() const { return back_; }
  // Continue on the first two steps, Start tracking on the last.
  SheetButton* primaryButton() const { return primary_; }

 public slots:
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* welcomeStep();
  QWidget* projectStep();
  void showStep();
  void refreshProject();
  void setSaving(bool saving);
  // Ends the dialog, however the presenter shows it.
  void finish();
  // Escape and Return, wherever in the sheet they are pressed.
  bool takeKey(QKeyEvent* event);

  LedgerModel& model_;
  FocusRecorder& recorder_;
  Reveal reveal_;
  std::function<void(const std::string&)> onProjectCreated_;
  WelcomeStep step_ = WelcomeStep::welcome;
  bool saving_ = false;
  std::optional<std::string> saveError_;

  QVBoxLayout* area_;
  QWidget* welcome_;
  QWidget* project_;
  QWidget* fields_;
  QWidget* content_ = nullptr;
  WelcomePermissions* permissions_ = nullptr;
  WelcomeField* name_;
  WelcomeField* client_;
  WelcomeField* rate_;
  QLabel* messageIcon_;
  ThemedLabel* message_;
  QWidget* footer_;
  SheetButton* skip_;
  QLabel* count_;
  SheetButton* back_;
  BusyIndicator* progress_;
  SheetButton* primary_;
  // The window this sheet stands in when it is another's content.
  QPointer<QWidget> host_;
};

}  // namespace pendrel
