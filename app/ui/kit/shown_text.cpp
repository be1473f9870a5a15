// Escaping data for the places where Qt would read it as markup or as a shortcut.
#include "app/ui/kit/shown_text.h"

#include <QAbstractButton>
#include <QTextDocument>

#include "app/ui/kit/display_text.h"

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
  // Short text that Qt would show plainly anyway stays as it is, so the tooltip keeps its plain look.
  if (!Qt::mightBeRichText(text) && text.size() <= plainToolTipLength) return text;
  // Qt wraps a rich tooltip only, and at spaces only: a long text, or one word
  // of hundreds of letters, would be a line wider than the screen.
  return QStringLiteral("<p style=\"white-space:pre-wrap\">") + breakableWords(text).toHtmlEscaped() +
         QStringLiteral("</p>");
}

}  // namespace pendrel
