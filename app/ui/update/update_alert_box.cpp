// The alert's message box: warning icon, plain texts, buttons in order.
#include "app/ui/update/update_alert_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <vector>

#include "app/ui/kit/alert_box.h"

namespace pendrel::UpdateAlertBox {

int ask(const UpdateAlert& alert, QWidget* window) {
  // Release notes come from the feed: the kit's alert never reads them as markup.
  const std::unique_ptr<QMessageBox> made(makeAlert(QMessageBox::Warning, "Quillfen",
                                                    QString::fromStdString(alert.message),
                                                    QString::fromStdString(alert.informative), QMessageBox::NoButton,
                                                    window));
  QMessageBox& box = *made;
  std::vector<QAbstractButton*> buttons;
  if (alert.buttons.empty()) {
    buttons.push_back(box.addButton(QMessageBox::Ok));
  } else {
    for (const std::string& title : alert.buttons) {
      const auto role = buttons.empty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
      buttons.push_back(box.addButton(QString::fromStdString(title), role));
    }
  }
  box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
  box.setEscapeButton(buttons.back());
  if (window != nullptr) {
    window->raise();
    window->activateWindow();
  }
  box.show();
  box.raise();
  box.activateWindow();
  box.exec();
  for (std::size_t index = 0; index < buttons.size(); ++index) {
    if (box.clickedButton() == buttons[index]) return static_cast<int>(index);
  }
  return -1;
}

}  // namespace pendrel::UpdateAlertBox
