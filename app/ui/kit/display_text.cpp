// One-line names, bounded grapheme clusters and breakable long words.
#include "app/ui/kit/display_text.h"

#include <QTextBoundaryFinder>

namespace pendrel {

QString oneLine(const QString& text) {
  QString line = text;
  for (QChar& c : line) {
    if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = u' ';
  }
  return line;
}

// A line as wide as the room is kept whole: Qt measures for eliding at
// fractional advances, which can come out a little wider than the advance
// the room was sized to, and would cut the last letter of a text that fits.
QString elidedLine(const QFontMetrics& metrics, const QString& text, int width, Qt::TextElideMode mode) {
  const QString line = oneLine(text);
  if (metrics.horizontalAdvance(line) <= width) return line;
  return metrics.elidedText(line, mode, width);
}

QString elidedLine(const QFontMetricsF& metrics, const QString& text, qreal width, Qt::TextElideMode mode) {
  const QString line = oneLine(text);
  if (metrics.horizontalAdvance(line) <= width) return line;
  return metrics.elidedText(line, mode, width);
}

QString boundedClusters(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  QString bounded;
  bool cut = false;
  qsizetype start = 0;
  for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
    qsizetype kept = end - start;
    if (kept > drawnClusterUnits) {
      kept = drawnClusterUnits;
      // Never half a surrogate pair.
      if (text.at(start + kept - 1).isHighSurrogate()) --kept;
      if (!cut) bounded = text.left(start);
      cut = true;
    }
    if (cut) bounded += QStringView(text).mid(start, kept);
    start = end;
  }
  return cut ? bounded : text;
}

QString breakableWords(const QString& text, qsizetype clusters) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  QString broken;
  broken.reserve(text.size() + text.size() / clusters);
  qsizetype run = 0;
  qsizetype start = 0;
  for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
    const QStringView cluster = QStringView(text).mid(start, end - start);
    if (cluster.front().isSpace()) {
      run = 0;
    } else if (run++ == clusters) {
      broken += QChar(0x200B);
      run = 1;
    }
    broken += cluster;
    start = end;
  }
  return broken;
}

}  // namespace pendrel
