// The alert's message box: warning icon, plain texts, buttons in order.
#include "app/ui/update/update_alert_box.h"

#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <vector>

#include "app/ui/kit/alert_box.h"

namespace pendrel::UpdateAlertBox {

namespace {

// Release notes past a screenful would make the box taller than any screen, its buttons out of reach.
bool lengthy(const QString& text) { return text.size() > 600 || text.count(u'\n') > 12; }

// The notes in a read-only, scrolling text area of a bounded size, in the label's place.
void showInScrollingArea(QMessageBox& box, QLabel* label) {
  auto* notes = new QPlainTextEdit(&box);
  notes->setReadOnly(true);
  notes->setPlainText(label->text());
  notes->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  const QFontMetrics metrics(notes->font());
  notes->setFixedSize(metrics.averageCharWidth() * 60, metrics.lineSpacing() * 14);
  label->setText(QString());
  delete box.layout()->replaceWidget(label, notes);
  label->hide();
}

}  // namespace

int ask(const UpdateAlert& alert, QWidget* window) {
  // Release notes come from the feed: the kit's alert never reads them as markup.
  const std::unique_ptr<QMessageBox> made(makeAlert(QMessageBox::Warning, "Quillfen",
                                                    QString::fromStdString(alert.message),
                                                    QString::fromStdString(alert.informative), QMessageBox::NoButton,
                                                    window));
  QMessageBox& box = *made;
  auto* notes = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
  if (notes != nullptr && lengthy(notes->text())) showInScrollingArea(box, notes);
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
