// ReportPdf layout primitives: page sizes, styles, wrapping, rows, emitting, room checks and skips.
#include "app/ui/reports/core/report_pdf_layout.h"

#include <algorithm>
#include <cmath>

namespace pendrel::ReportPdf {

PageSize pageSize(ReportPaper paper, ReportOrientation orientation) {
  const PageSize portrait = paper == ReportPaper::a4 ? PageSize{595.28, 841.89} : PageSize{612, 792};
  if (orientation == ReportOrientation::landscape) return {portrait.height, portrait.width};
  return portrait;
}

Style makeStyle(const TextMeasurer& measurer, double size, Weight weight, double grey) {
  const Font font{size, weight};
  const FontMetrics metrics = measurer.metrics(font);
  return {font, grey, metrics.ascent, metrics.descent, std::ceil((metrics.ascent + metrics.descent) * 1.22)};
}

namespace {

TextLine textLine(const Style& style, MeasuredLine measured) {
  return {std::move(measured.text), style.font,   style.grey, measured.width, style.lineHeight,
          style.ascent + (style.lineHeight - style.ascent - style.descent) / 2};
}

}  // namespace

TextLine singleLine(const TextMeasurer& measurer, const Style& style, std::string_view text) {
  return textLine(style, {std::string(text), measurer.width(style.font, text)});
}

std::vector<TextLine> wrap(const TextMeasurer& measurer, const Style& style, std::string_view text, double width) {
  std::vector<TextLine> lines;
  if (text.empty()) return lines;
  for (MeasuredLine& measured : measurer.wrap(style.font, text, std::max(width, 4.0))) {
    lines.push_back(textLine(style, std::move(measured)));
  }
  return lines;
}

double Row::height() const {
  double tallest = 0;
  for (const Cell& cell : cells) {
    double sum = 0;
    for (const TextLine& line : cell.lines) sum += line.height;
    tallest = std::max(tallest, sum);
  }
  return padTop + padBottom + tallest;
}

Row plainRow(std::vector<Cell> cells, double x, double width, double padTop, double padBottom) {
  Row row;
  row.cells = std::move(cells);
  row.x = x;
  row.width = width;
  row.padTop = padTop;
  row.padBottom = padBottom;
  return row;
}

Layout::Layout(const ReportDocument& document, const ReportStrings& strings, PageSize size,
               const TextMeasurer& measurer)
    : document_(document), strings_(strings), measurer_(measurer), size_(size), pages_(1) {}

std::vector<TextLine> Layout::wrap(const Style& style, std::string_view text, double width) const {
  return ReportPdf::wrap(measurer_, style, text, width);
}

TextLine Layout::singleLine(const Style& style, std::string_view text) const {
  return ReportPdf::singleLine(measurer_, style, text);
}

void Layout::add(Op op) { pages_.back().push_back(std::move(op)); }

void Layout::emitRow(const Row& row) {
  const double top = y_;
  const double height = row.height();
  if (row.band) add(Ops::Band{row.x, top, row.width, height, *row.band});
  if (row.ruleAbove) add(Ops::Rule{row.x, top, row.width, row.ruleAbove->thickness, row.ruleAbove->grey});
  for (const Cell& cell : row.cells) {
    double lineTop = top + row.padTop;
    for (const TextLine& line : cell.lines) {
      const double x = cell.alignRight ? cell.x + cell.width - line.width : cell.x;
      add(Ops::Text{line.text, line.font, line.grey, x, lineTop + line.baseline});
      lineTop += line.height;
    }
  }
  if (row.ruleBelow) add(Ops::Rule{row.x, top + height, row.width, row.ruleBelow->thickness, row.ruleBelow->grey});
  y_ = top + height;
  fresh_ = false;
}

bool Layout::ensureRoom(double height) {
  if (y_ + height <= bottomLimit() || fresh_) return false;
  pages_.emplace_back();
  y_ = margin;
  fresh_ = true;
  return true;
}

void Layout::advance(double amount) { y_ = std::min(bottomLimit(), y_ + amount); }

void Layout::place(const Row& row) {
  ensureRoom(row.height());
  emitRow(row);
}

Row Layout::textRow(const Style& style, std::string_view text, double padTop, double padBottom) const {
  return plainRow({{wrap(style, text, contentWidth()), margin, contentWidth(), false}}, margin, contentWidth(), padTop,
                  padBottom);
}

std::vector<Page> layOut(const ReportDocument& document, const ReportStrings& strings, PageSize size,
                         const TextMeasurer& measurer) {
  Layout layout(document, strings, size, measurer);
  layout.run();
  return layout.takePages();
}

}  // namespace pendrel::ReportPdf
