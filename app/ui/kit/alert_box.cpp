// Making the kit's alert with both of its texts in plain format.
#include "app/ui/kit/alert_box.h"

#include <QLabel>

namespace pendrel {

QMessageBox* makeAlert(QMessageBox::Icon icon, const QString& title, const QString& text, const QString& informative,
                       QMessageBox::StandardButtons buttons, QWidget* parent) {
  auto* box = new QMessageBox(icon, title, text, buttons, parent);
  box->setTextFormat(Qt::PlainText);
  if (!informative.isEmpty()) {
    box->setInformativeText(informative);
    // The box makes this label in automatic format and never passes its own format on to it.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
      label->setTextFormat(Qt::PlainText);
    }
  }
  return box;
}

}  // namespace pendrel
