// What a tooltip reads: its plain text, or the text its markup draws.
#pragma once

#include <QString>
#include <QTextDocument>

namespace pendrel::test {

// Zero-width spaces, where a long word may break, show nothing.
inline QString toolTipText(const QString& tip) {
  if (!Qt::mightBeRichText(tip)) return tip;
  QTextDocument document;
  document.setHtml(tip);
  return document.toPlainText().remove(QChar(0x200B));
}

}  // namespace pendrel::test
