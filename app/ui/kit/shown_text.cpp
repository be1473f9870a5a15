// Escaping data for the places where Qt would read it as markup or as a shortcut.
#include "app/ui/kit/shown_text.h"

#include <QAbstractButton>
#include <QTextDocument>

namespace pendrel {

QString actionText(const QString& text) { return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")); }

void setPaintedText(QAbstractButton& button, const QString& text) {
  button.setText(text);
  button.setShortcut(QKeySequence());
}

QString windowTitleText(const QString& text) {
  return QString(text).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

QString plainToolTip(const QString& text) {
  // Text that Qt would show plainly anyway stays as it is, so the tooltip keeps its plain look.
  if (!Qt::mightBeRichText(text)) return text;
  return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace pendrel
