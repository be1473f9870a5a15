// The kit's alert: a message box whose texts show as written, never as markup.
#pragma once

#include <QMessageBox>

namespace pendrel {

// A message box, not yet shown, with `text` and, when not empty,
// `informative` below it, both as plain text: an alert often carries a name
// or an error from outside, and Qt would read "<b>" in either as markup.
QMessageBox* makeAlert(QMessageBox::Icon icon, const QString& title, const QString& text, const QString& informative,
                       QMessageBox::StandardButtons buttons, QWidget* parent);

}  // namespace pendrel
