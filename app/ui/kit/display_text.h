// Text made ready to draw: a name on one line, and clusters bounded in what they may draw.
#pragma once

#include <QFontMetrics>
#include <QString>

namespace pendrel {

// The text with each line break (line feed, carriage return, line and
// paragraph separators) as a space: a name shown on one line.
QString oneLine(const QString& text);

// The text on one line, elided to `width` with "…" when it is wider.
QString elidedLine(const QFontMetrics& metrics, const QString& text, int width, Qt::TextElideMode mode = Qt::ElideRight);
QString elidedLine(const QFontMetricsF& metrics, const QString& text, qreal width, Qt::TextElideMode mode = Qt::ElideRight);

// The most UTF-16 units one grapheme cluster draws. The longest clusters people
// write (family emoji, tag flags, stacked marks) stay well under it.
inline constexpr qsizetype drawnClusterUnits = 32;

// The text with each grapheme cluster cut to its first `drawnClusterUnits`
// units: a letter carrying half a million combining marks is shaped as a
// letter with a few. The same text when no cluster is that long. For display
// only; what is stored stays whole.
QString boundedClusters(const QString& text);

// The text with a zero-width space after every `clusters` grapheme clusters
// of a word longer than that (a run without white space): Qt breaks lines
// only between words, and a path or a name of one long word would otherwise
// make its line as wide. For display only.
QString breakableWords(const QString& text, qsizetype clusters = 40);

}  // namespace pendrel
