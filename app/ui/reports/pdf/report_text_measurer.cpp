// ReportTextMeasurer: widths from QFontMetricsF, line breaks from QTextLayout, all in points.
#include "app/ui/reports/pdf/report_text_measurer.h"

#include <QTextLayout>
#include <cmath>

#include "app/ui/reports/pdf/report_fonts.h"

namespace pendrel::ReportPdf {

namespace {

constexpr double unitsPerPoint = 100;

}  // namespace

const ReportTextMeasurer::Face& ReportTextMeasurer::face(const Font& font) const {
  const std::pair<long, Weight> key{std::lround(font.size * unitsPerPoint), font.weight};
  auto found = faces_.find(key);
  if (found == faces_.end()) {
    QFont made = qtFont(font);
    found = faces_.emplace(key, Face{made, QFontMetricsF(made)}).first;
  }
  return found->second;
}

FontMetrics ReportTextMeasurer::metrics(const Font& font) const {
  const QFontMetricsF& metrics = face(font).metrics;
  return {metrics.ascent() / unitsPerPoint, metrics.descent() / unitsPerPoint};
}

double ReportTextMeasurer::width(const Font& font, std::string_view text) const {
  return face(font).metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) /
         unitsPerPoint;
}

std::vector<MeasuredLine> ReportTextMeasurer::wrap(const Font& font, std::string_view text, double width) const {
  QString whole = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // A line feed inside a text starts a new line, as a line separator does in Qt.
  whole.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(whole, face(font).font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.setCacheEnabled(false);
  std::vector<MeasuredLine> lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width * unitsPerPoint);
    // The blanks where a line breaks are not drawn, as they are not measured.
    QString piece = whole.mid(line.textStart(), line.textLength());
    while (!piece.isEmpty() && piece.back().isSpace()) piece.chop(1);
    lines.push_back({piece.toStdString(), line.naturalTextWidth() / unitsPerPoint});
  }
  layout.endLayout();
  return lines;
}

}  // namespace pendrel::ReportPdf
