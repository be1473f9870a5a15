// How text from data is handed to Qt so that it shows exactly as written.
#pragma once

#include <QString>

class QAbstractButton;

namespace pendrel {

// The text for a menu action, a menu's title or a button that shows `text`
// with every "&" visible: Qt reads a single "&" there as a shortcut marker.
QString actionText(const QString& text);

// Gives a button that paints its own text `text` as written, and no
// shortcut: QAbstractButton makes one of "&" and the letter after it, so a
// chip named "R&D" would answer Alt+D.
void setPaintedText(QAbstractButton& button, const QString& text);

// A window title that shows `text` as written: Qt reads "[*]" there as the
// place of the unsaved-changes mark.
QString windowTitleText(const QString& text);

// A tooltip that shows `text` as written, spaces and line feeds kept: Qt
// shows a tooltip as rich text whenever it looks like markup ("<b>", "&lt;").
// A text longer than `plainToolTipLength` wraps within the screen.
inline constexpr qsizetype plainToolTipLength = 80;
QString plainToolTip(const QString& text);

}  // namespace pendrel
