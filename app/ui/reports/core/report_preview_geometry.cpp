// The preview canvas's formulas.
#include "app/ui/reports/core/report_preview_geometry.h"

#include <algorithm>

namespace pendrel::ReportPreviewGeometry {

double pageWidth(std::optional<double> firstPageWidth) {
  return firstPageWidth && *firstPageWidth > 1 ? *firstPageWidth : 595;
}

double columnWidth(double pageWidth, double available) {
  return std::max(120.0, std::min(pageWidth * 1.6 + 8, available - 32));
}

double scale(double columnWidth, double pageWidth) { return std::max(0.1, (columnWidth - 8) / (pageWidth + 8)); }

double zoom(double scale, double logicalDpi) { return scale * 72 / logicalDpi; }

}  // namespace pendrel::ReportPreviewGeometry
