// SheetPresenter: at most one window-modal sheet over the main window, known by an identity text.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QWidget;

namespace pendrel {

// Presenting another identity closes the sheet shown and opens the new one.
// `closed` tells only of sheets the user closed, never of one the owner
// dismissed or replaced.
class SheetPresenter : public QObject {
  Q_OBJECT

 public:
  explicit SheetPresenter(QWidget* window);

  // The identity of the sheet shown, if any.
  std::optional<QString> shown() const;
  QDialog* dialog() const { return dialog_; }

  // Shows `content` (which the sheet takes over) in a new sheet.
  void present(const QString& id, QWidget* content);
  void dismiss();

 signals:
  void closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  QPointer<QDialog> dialog_;
  // The sheet kept hidden while the window is minimized, opened when it is restored.
  QPointer<QDialog> waiting_;
  QString id_;
};

}  // namespace pendrel
