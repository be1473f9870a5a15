// Opening, replacing and closing the main window's modal sheet.
#include "app/ui/main/sheet_presenter.h"

#include <QDialog>
#include <QEvent>
#include <QVBoxLayout>

#include "app/ui/kit/screen_placement.h"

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
  // A sheet of fixed size makes the dialog as large, also when it shrinks: no blank band is left around it.
  layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
  layout->addWidget(content);
  // Shown inside the dialog before the dialog shows: a sheet that measures itself when shown then has its height
  // when the dialog is centred over the window, and does not grow past the screen's bottom afterwards.
  content->show();
  // A sheet that grows later stays inside the screen.
  dialog->installEventFilter(this);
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
  // window iconic behind its modal sheet when asked to restore it: the sheet is shown only while the window is
  // not minimized. The window's state can reach Qt after the sheet opened, so it is followed while the sheet lives.
  QWidget* top = window_->window();
  top->installEventFilter(this);
  if (top->isMinimized()) {
    waiting_ = dialog;
  } else {
    dialog->open();
  }
}

bool SheetPresenter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dialog_ && event->type() == QEvent::Resize) keepOnScreen(dialog_);
  QWidget* top = window_->window();
  if (watched == top && event->type() == QEvent::WindowStateChange) {
    if (!dialog_) {
      top->removeEventFilter(this);
      waiting_ = nullptr;
    } else if (top->isMinimized() && dialog_->isVisible()) {
      waiting_ = dialog_;
      dialog_->hide();
    } else if (!top->isMinimized() && waiting_ == dialog_) {
      waiting_ = nullptr;
      dialog_->open();
    }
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
