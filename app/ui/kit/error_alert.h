// ErrorAlert: a window's alert of the application's error, shown by one window at a time.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

namespace pendrel {

// The alert is titled "Quillfen", shows the error as written with one "OK",
// and is as wide as its title needs beside a window manager's buttons.
// Every window that shows the application's error has one; the error shows
// in one of them only: of those shown, the one the user was in last, else
// the first made; while none is shown, the first made that shows the error
// also while hidden.
class ErrorAlert : public QObject {
 public:
  // `dismissed` runs however the user closes the alert.
  ErrorAlert(QWidget* window, bool whileHidden, std::function<void()> dismissed);
  ~ErrorAlert() override;

  // Shows the error: in the open alert, or in a new one where this window is
  // the one to show it. Without an error the alert closes.
  void show(const std::optional<QString>& error);
  QMessageBox* box() const { return box_; }
  QWidget* window() const { return window_; }

  // Whether this window is the one to show the error now.
  bool shows() const;

 private:
  QWidget* window_;
  bool whileHidden_;
  std::function<void()> dismissed_;
  QPointer<QMessageBox> box_;
};

}  // namespace pendrel
