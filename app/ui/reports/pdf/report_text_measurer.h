// ReportTextMeasurer: the layout's text measuring with Qt's font metrics and line breaking.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <map>
#include <utility>

#include "app/ui/reports/core/report_pdf_layout.h"

namespace pendrel::ReportPdf {

// Needs no paint device: the fonts are sized in pixels at 100 a point and
// every length is divided back into points. One per rendering; not shared
// between threads.
class ReportTextMeasurer : public TextMeasurer {
 public:
  FontMetrics metrics(const Font& font) const override;
  double width(const Font& font, std::string_view text) const override;
  std::vector<MeasuredLine> wrap(const Font& font, std::string_view text, double width) const override;

 private:
  struct Face {
    QFont font;
    QFontMetricsF metrics;
  };
  const Face& face(const Font& font) const;

  mutable std::map<std::pair<long, Weight>, Face> faces_;
};

}  // namespace pendrel::ReportPdf
