// ReportPdf tables: the cell texts of a line, column widths at one font size, and the row of a line.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "app/ui/reports/core/report_pdf_layout.h"
#include "core/engine/base/joined.h"
#include "core/platform/unicode.h"

namespace pendrel::ReportPdf {

std::string cellText(const ReportStrings& strings, const ReportDocument& document, const ReportLine& line,
                     ReportColumn column) {
  switch (column) {
    case ReportColumn::date: return line.isTotal || !line.date ? "" : strings.formatDate(*line.date);
    case ReportColumn::timeRange: return line.isTotal ? "" : strings.formatTimeRange(line.startedAt, line.endedAt);
    case ReportColumn::description: return "";
    case ReportColumn::who: return line.isTotal ? "" : strings.whoText(line.who);
    case ReportColumn::model: return line.isTotal ? "" : joined(line.models, ", ");
    case ReportColumn::tokens: return line.tokens < 1 ? "" : strings.formatCompactTokens(line.tokens);
    case ReportColumn::aiCost: return line.apiUsd ? strings.formatUSD(*line.apiUsd) : "";
    case ReportColumn::hours: return strings.formatLineHours(line, document.options.hoursFormat);
    case ReportColumn::rate: return line.isTotal || !line.rate ? "" : strings.formatMoney(*line.rate);
    case ReportColumn::timeAmount: return line.timeAmount ? strings.formatMoney(*line.timeAmount) : "";
    case ReportColumn::usageAmount: return line.usageAmount ? strings.formatMoney(*line.usageAmount) : "";
    case ReportColumn::amount: return line.amount ? strings.formatMoney(*line.amount) : "—";
  }
  return "";
}

namespace {

// The words of a text split at Unicode white space, empty pieces dropped.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> found;
  std::size_t start = 0;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const std::size_t at = offset;
    if (unicode::isWhiteSpace(unicode::nextScalar(text, offset))) {
      if (at > start) found.push_back(text.substr(start, at - start));
      start = offset;
    }
  }
  if (text.size() > start) found.push_back(text.substr(start));
  return found;
}

}  // namespace

Table Layout::table(const ReportSection& section, double size, double textCap) const {
  Table table;
  table.columns = section.columns;
  table.styles = {style(size, Weight::regular, 0.1),        style(size, Weight::regular, 0.1),
                  style(size - 1, Weight::regular, 0.45),   style(size - 0.5, Weight::medium, 0.4),
                  style(size, Weight::semibold, 0.08),      style(size, Weight::semibold, 0.08),
                  style(size + 0.5, Weight::semibold, 0.08), std::max(2.5, 0.4 * size)};
  const TableStyles& styles = table.styles;

  std::vector<const ReportLine*> measured;
  for (const ReportGroup& group : section.groups) {
    for (const ReportLine& line : group.lines) measured.push_back(&line);
    if (group.subtotal) measured.push_back(&*group.subtotal);
  }
  measured.push_back(&section.total);

  std::vector<double> widths;
  std::vector<double> fullWidths;
  for (ReportColumn column : section.columns) {
    if (column == ReportColumn::description) {
      widths.push_back(0);
      fullWidths.push_back(0);
      continue;
    }
    double contentMax = 0;
    for (const ReportLine* line : measured) {
      const Style& text = isNumeric(column) ? (line->isTotal ? styles.boldNumeric : styles.numeric)
                                            : (line->isTotal ? styles.bold : styles.body);
      contentMax = std::max(contentMax, measurer_.width(text.font, cellText(strings_, document_, *line, column)));
    }
    if (column == ReportColumn::who || column == ReportColumn::model) contentMax = std::min(contentMax, textCap);
    const std::string_view title = strings_.columnTitle(column);
    const double titleWidth = measurer_.width(styles.header.font, title);
    double titleFit = titleWidth;
    if (titleWidth > std::max(contentMax, 40.0)) {
      // The title wraps in the header row, so its widest word must fit.
      titleFit = 0;
      for (std::string_view word : words(title)) {
        titleFit = std::max(titleFit, measurer_.width(styles.header.font, word));
      }
    }
    const double width = std::ceil(std::max({contentMax, titleFit, 24.0}));
    widths.push_back(width);
    fullWidths.push_back(std::max(width, std::ceil(titleWidth)));
  }

  const double gaps = section.columns.empty() ? 0 : static_cast<double>(section.columns.size() - 1) * gap;
  const double cw = contentWidth();
  const double fullSum = std::accumulate(fullWidths.begin(), fullWidths.end(), 0.0);
  if (cw - fullSum - gaps >= std::max(0.4 * cw, 260.0)) widths = fullWidths;
  table.descriptionWidth = cw - (std::accumulate(widths.begin(), widths.end(), 0.0) + gaps);
  double x = margin;
  for (std::size_t i = 0; i < section.columns.size(); ++i) {
    if (section.columns[i] == ReportColumn::description) widths[i] = std::max(60.0, table.descriptionWidth);
    table.xs.push_back(x);
    x += widths[i] + gap;
  }
  table.widths = std::move(widths);
  return table;
}

Row Layout::lineRow(const ReportLine& line, const Table& table, bool emphasis,
                    const std::optional<std::string>& title) const {
  const TableStyles& styles = table.styles;
  const Style& text = emphasis ? styles.bold : styles.body;
  const Style& numeric = emphasis ? styles.boldNumeric : styles.numeric;
  Row row = plainRow({}, margin, contentWidth(), styles.padding, styles.padding);
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const ReportColumn column = table.columns[i];
    Cell cell{{}, table.xs[i], table.widths[i], isNumeric(column)};
    if (column == ReportColumn::description) {
      ReportLabelText label = strings_.text(line.label);
      cell.lines = wrap(text, title ? *title : label.primary, cell.width);
      if (!line.isTotal && label.secondary) {
        for (TextLine& more : wrap(styles.secondary, *label.secondary, cell.width)) cell.lines.push_back(std::move(more));
      }
    } else {
      const std::string content = cellText(strings_, document_, line, column);
      if (!content.empty()) {
        if (isNumeric(column)) {
          cell.lines.push_back(singleLine(numeric, content));
        } else if (column == ReportColumn::date || column == ReportColumn::timeRange) {
          cell.lines.push_back(singleLine(text, content));
        } else {
          cell.lines = wrap(text, content, cell.width);
        }
      }
    }
    row.cells.push_back(std::move(cell));
  }
  return row;
}

}  // namespace pendrel::ReportPdf
