// The report's font family, built into the program, and the Qt font of each layout face.
#pragma once

#include <QFont>
#include <QString>

#include "app/ui/reports/core/report_pdf_layout.h"

namespace pendrel::ReportPdf {

// Regular, Medium and SemiBold of Noto Sans, whose ten digits share one
// advance at each weight, so numbers line up without a tabular face.
inline constexpr const char* fontFamily = "Noto Sans";

// Registers the built-in faces with the application's font database once
// (a QGuiApplication must exist); true when all three are there.
bool registerReportFonts();

// The face at 100 device units a point (the PDF writer's 7200 dpi), unhinted,
// so fractional sizes keep their own metrics.
QFont qtFont(const Font& font);

}  // namespace pendrel::ReportPdf
