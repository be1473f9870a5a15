// Where the report preview's page sits and how large it is drawn.
#pragma once

#include <optional>

namespace pendrel::ReportPreviewGeometry {

// The first page's width in points when there is a page wider than 1 point, else 595.
double pageWidth(std::optional<double> firstPageWidth);
// The preview's column: at most the page width × 1.6 + 8 and 32 less than
// the width available, never below 120.
double columnWidth(double pageWidth, double available);
// Points to pixels on the page in the column, never below 0.1.
double scale(double columnWidth, double pageWidth);
// The PDF view's zoom factor for the scale: its zoom 1 draws a point as dpi / 72 pixels.
double zoom(double scale, double logicalDpi);

}  // namespace pendrel::ReportPreviewGeometry
