// ReportPdf rendering: QPdfWriter and QPainter at 7200 dpi, 100 device units a point, y running down the page.
#include "app/ui/reports/pdf/report_pdf.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "app/ui/reports/pdf/report_fonts.h"
#include "app/ui/reports/pdf/report_text_measurer.h"
#include "core/platform/unicode.h"

namespace pendrel::ReportPdf {

namespace {

constexpr double unitsPerPoint = 100;

QPageLayout pageLayout(ReportPaper paper, ReportOrientation orientation) {
  return QPageLayout(QPageSize(paper == ReportPaper::a4 ? QPageSize::A4 : QPageSize::Letter),
                     orientation == ReportOrientation::landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

QString qt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QColor grey(double level) { return QColor::fromRgbF(static_cast<float>(level), static_cast<float>(level),
                                                    static_cast<float>(level)); }

QPointF at(double x, double y) { return {x * unitsPerPoint, y * unitsPerPoint}; }

void drawText(QPainter& painter, const Ops::Text& text) {
  painter.setFont(qtFont(text.font));
  painter.setPen(grey(text.grey));
  painter.drawText(at(text.x, text.y), qt(text.text));
}

void drawRule(QPainter& painter, const Ops::Rule& rule) {
  // Flat ends, so a rule is exactly as long as its width.
  painter.setPen(QPen(grey(rule.grey), rule.thickness * unitsPerPoint, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(at(rule.x, rule.y), at(rule.x + rule.width, rule.y));
}

void drawBand(QPainter& painter, const Ops::Band& band) {
  painter.fillRect(QRectF(at(band.x, band.y), at(band.x + band.width, band.y + band.height)), grey(band.grey));
}

}  // namespace

PageSize writerPageSize(ReportPaper paper, ReportOrientation orientation) {
  const QRectF points = pageLayout(paper, orientation).fullRect(QPageLayout::Point);
  return {points.width(), points.height()};
}

QByteArray render(const ReportDocument& document, const ReportStrings& strings, ReportPaper paper,
                  ReportOrientation orientation) {
  registerReportFonts();
  const ReportTextMeasurer measurer;
  const std::vector<Page> pages = layOut(document, strings, writerPageSize(paper, orientation), measurer);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (!draw(buffer, pages, document, strings, paper, orientation)) return {};
  return buffer.data();
}

bool draw(QIODevice& device, const std::vector<Page>& pages, const ReportDocument& document,
          const ReportStrings& strings, ReportPaper paper, ReportOrientation orientation) {
  // The writer would go on without a word into a device it cannot write.
  if (!device.isOpen() && !device.open(QIODevice::WriteOnly)) return false;
  if (!device.isWritable()) return false;
  registerReportFonts();
  const std::string title = strings.title(document.header);
  QPdfWriter writer(&device);
  writer.setResolution(static_cast<int>(72 * unitsPerPoint));
  writer.setPageLayout(pageLayout(paper, orientation));
  writer.setTitle(qt(title));
  writer.setCreator(QStringLiteral("Quillfen"));
  QPainter painter;
  if (!painter.begin(&writer)) return false;

  const PageSize size = writerPageSize(paper, orientation);
  const ReportTextMeasurer measurer;
  const Style footer = makeStyle(measurer, 7.5, Weight::regular, 0.5);
  const std::string_view reference = unicode::trimmed(document.header.reference, unicode::isSpaceOrNewline);
  const TextLine footerLine = singleLine(measurer, footer, reference.empty() ? std::string_view(title) : reference);
  const auto count = static_cast<std::int64_t>(pages.size());
  for (std::int64_t i = 0; i < count; ++i) {
    if (i > 0) writer.newPage();
    for (const Op& op : pages[static_cast<std::size_t>(i)]) {
      std::visit([&](const auto& each) {
        using Kind = std::decay_t<decltype(each)>;
        if constexpr (std::is_same_v<Kind, Ops::Text>) drawText(painter, each);
        if constexpr (std::is_same_v<Kind, Ops::Rule>) drawRule(painter, each);
        if constexpr (std::is_same_v<Kind, Ops::Band>) drawBand(painter, each);
      }, op);
    }
    // The footer sits at fixed distances from the bottom edge.
    const double baseline = size.height - 42;
    drawRule(painter, {40, size.height - 54, size.width - 80, 0.25, 0.85});
    drawText(painter, {footerLine.text, footer.font, footer.grey, 40, baseline});
    const TextLine label = singleLine(measurer, footer, strings.pageLabel(i + 1, count));
    drawText(painter, {label.text, footer.font, footer.grey, size.width - 40 - label.width, baseline});
  }
  return painter.end();
}

}  // namespace pendrel::ReportPdf
