// Opening, replacing and closing the main window's modal sheet.
#include "app/ui/main/sheet_presenter.h"

#include <QDialog>
#include <QEvent>
#include <QVBoxLayout>

namespace pendrel {

SheetPresenter::SheetPresenter(QWidget* window) : QObject(window), window_(window) {}

std::optional<QString> SheetPresenter::shown() const {
  if (!dialog_) return std::nullopt;
  return id_;
}

void SheetPresenter::present(const QString& id, QWidget* content) {
  dismiss();
  auto* dialog = new QDialog(window_);
  dialog->setObjectName(id);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(content);
  // A sheet drawn as a dialog of its own (Cancel, Escape, its close button) closes the whole sheet.
  if (auto* inner = qobject_cast<QDialog*>(content)) connect(inner, &QDialog::finished, dialog, &QDialog::close);
  id_ = id;
  dialog_ = dialog;
  connect(dialog, &QDialog::finished, this, [this, dialog] {
    if (dialog_ != dialog) return;
    dialog_ = nullptr;
    emit closed();
  });
  // Over a minimized window the sheet would stand alone on the desktop, and the window manager would keep the
  // window iconic behind its modal sheet when asked to restore it: the sheet opens once the window is back.
  QWidget* top = window_->window();
  if (!top->isMinimized()) return dialog->open();
  waiting_ = dialog;
  top->installEventFilter(this);
}

bool SheetPresenter::eventFilter(QObject* watched, QEvent* event) {
  QWidget* top = window_->window();
  if (watched == top && event->type() == QEvent::WindowStateChange && !top->isMinimized()) {
    top->removeEventFilter(this);
    if (waiting_ && waiting_ == dialog_) waiting_->open();
    waiting_ = nullptr;
  }
  return QObject::eventFilter(watched, event);
}

void SheetPresenter::dismiss() {
  QDialog* dialog = dialog_;
  if (!dialog) return;
  // Cleared first, so the closing is not taken for the user's.
  dialog_ = nullptr;
  dialog->close();
}

}  // namespace pendrel
