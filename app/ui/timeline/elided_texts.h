// Elided texts: texts cut to fit a width in a font, kept for every calendar track of every day.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <string>

namespace pendrel::ElidedTexts {

// metrics.elidedText(text, Qt::ElideRight, width) for the font the metrics
// measure, worked out once per text, font and width: a day's blocks repeat a
// few titles, and the days around it repeat them too. GUI thread only.
QString cut(const std::string& text, const QFont& font, const QFontMetricsF& metrics, double width);

}  // namespace pendrel::ElidedTexts
