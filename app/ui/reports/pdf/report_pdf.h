// ReportPdf rendering: a report document laid out and drawn into PDF bytes with a footer on every page.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QPageSize>

#include "app/ui/reports/core/report_pdf_layout.h"

namespace pendrel::ReportPdf {

// The writer's page: Qt writes whole points, so A4 is 595 × 842.
PageSize writerPageSize(ReportPaper paper, ReportOrientation orientation);

// The document laid out on the paper and drawn; empty bytes when the PDF
// writer cannot start. Any thread, several at once; a QGuiApplication must exist.
QByteArray render(const ReportDocument& document, const ReportStrings& strings, ReportPaper paper,
                  ReportOrientation orientation);

// Writes the pages into the device, each with the footer rule, the
// reference (else the title) and "Page i of n"; false when the writer cannot start.
bool draw(QIODevice& device, const std::vector<Page>& pages, const ReportDocument& document,
          const ReportStrings& strings, ReportPaper paper, ReportOrientation orientation);

}  // namespace pendrel::ReportPdf
