// ActivityDetailsSettings: the switch that keeps window titles and page addresses, and their deletion.
#pragma once

#include <QWidget>
#include <QFuture>
#include <functional>
#include <optional>

class QLabel;
class QMessageBox;

namespace pendrel {

class FocusRecorder;
class SheetButton;
class SheetSwitch;

// The switch always shows the recorder's setting; turning it asks the
// recorder for the other value. Both controls wait while a change or a
// deletion runs and until the recorder is ready; a failure shows in red
// below them until the next change or deletion starts. The state starts
// afresh with each new view.
class ActivityDetailsSettings : public QWidget {
  Q_OBJECT

 public:
  explicit ActivityDetailsSettings(FocusRecorder& recorder, QWidget* parent = nullptr);

  SheetSwitch* keepSwitch() const { return switch_; }
  SheetButton* deleteButton() const { return delete_; }
  // The confirmation while it is open.
  QMessageBox* confirmation() const { return confirmation_; }
  bool saving() const { return saving_; }
  const std::optional<QString>& error() const { return error_; }
  QLabel* errorLabel() const { return errorText_; }

 private:
  void change(bool keep);
  void confirmDelete();
  void remove();
  // Runs a change or a deletion unless one runs or the recorder is not ready.
  void run(const std::function<QFuture<void>()>& work);
  void setSaving(bool saving);
  void setError(std::optional<QString> error);
  void showRecorder();

  FocusRecorder& recorder_;
  SheetSwitch* switch_;
  SheetButton* delete_;
  QWidget* errorLine_;
  QLabel* errorText_;
  QMessageBox* confirmation_ = nullptr;
  bool saving_ = false;
  std::optional<QString> error_;
};

}  // namespace pendrel
