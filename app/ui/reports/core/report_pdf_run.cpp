// ReportPdf document walk: summary and warnings, section tables with kept-together rows and repeated headers.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/ui/reports/core/report_pdf_layout.h"

namespace pendrel::ReportPdf {

namespace {

struct SummaryRow {
  std::string label;
  std::string hours;
  std::string value;
  bool isTotal = false;
};

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

SummaryRow summaryRow(const ReportDocument& document, const ReportStrings& strings, const ReportSummaryItem& item) {
  namespace Items = ReportSummaryItems;
  const ReportOptions& options = document.options;
  SummaryRow row;
  row.label = strings.summaryLabel(item, document.header.client.has_value());
  const auto worked = [&](std::int64_t millis, const std::optional<ReportShownHours>& shown,
                          const std::optional<PyDecimal>& amount) {
    row.hours = shown ? strings.formatShownWithUnit(*shown, options.hoursFormat)
                      : strings.formatHoursWithUnit(millis, options.hoursFormat);
    if (options.showsMoney()) row.value = amount ? strings.formatMoney(*amount) : "—";
  };
  std::visit(Overloaded{[&](const Items::You& you) { worked(you.millis, document.youHours, you.amount); },
                        [&](const Items::Agents& agents) { worked(agents.millis, document.agentHours, agents.amount); },
                        [&](const Items::Tokens& tokens) { row.value = strings.formatTokens(tokens.count); },
                        [&](const Items::AiCost& cost) { row.value = strings.formatUSD(cost.usd); },
                        [&](const Items::CapAdjustment& cap) { row.value = strings.formatMoney(cap.amount); },
                        [&](const Items::Expenses& expenses) { row.value = strings.formatMoney(expenses.amount); },
                        [&](const Items::Total& total) {
                          row.value = strings.formatMoney(total.amount);
                          row.isTotal = true;
                        }},
             item);
  return row;
}

bool sameAmount(const std::optional<PyDecimal>& a, const std::optional<PyDecimal>& b) {
  if (!a || !b) return !a && !b;
  return *a == *b;
}

}  // namespace

void Layout::run() {
  header();
  if (!document_.summary.empty() || !document_.warnings.empty()) {
    summary();
    advance(24);
  }
  for (const ReportSection& each : document_.sections) {
    section(each);
    advance(22);
  }
  if (document_.sections.empty() && document_.options.detail != ReportDetail::totals) {
    place(textRow(style(9.5, Weight::regular, 0.45), strings_.noEntries(), 0, 0));
  }
}

void Layout::summary() {
  const double cw = contentWidth();
  const Style itemLabel = style(9.5, Weight::regular, 0.1);
  const Style itemNumber = style(9.5, Weight::regular, 0.1);
  const Style totalLabel = style(11, Weight::semibold, 0.05);
  const Style totalValue = style(11, Weight::semibold, 0.05);

  std::vector<SummaryRow> rows;
  for (const ReportSummaryItem& item : document_.summary) rows.push_back(summaryRow(document_, strings_, item));
  double valueWidth = 0;
  double hoursWidth = 0;
  double labelMax = 0;
  for (const SummaryRow& row : rows) {
    valueWidth = std::max(valueWidth, measurer_.width((row.isTotal ? totalValue : itemNumber).font, row.value));
    hoursWidth = std::max(hoursWidth, measurer_.width(itemNumber.font, row.hours));
    labelMax = std::max(labelMax, measurer_.width((row.isTotal ? totalLabel : itemLabel).font, row.label));
  }
  valueWidth = std::ceil(valueWidth);
  hoursWidth = std::ceil(hoursWidth);
  const double hoursSpan = hoursWidth > 0 ? hoursWidth + 16 : 0;
  const double natural = std::ceil(labelMax) + 14 + hoursSpan + valueWidth;
  const double blockWidth = std::min(cw, std::max({natural, 300.0, hoursWidth + valueWidth + 200}));
  const double valueX = margin + blockWidth - valueWidth;
  const double hoursX = valueX - hoursSpan;
  const double labelWidth = std::max(80.0, hoursX - margin - 12);

  if (!rows.empty()) {
    const Row title = plainRow({{{singleLine(style(11.5, Weight::semibold, 0.08), strings_.summary())}, margin,
                                 blockWidth, false}},
                               margin, blockWidth, 0, 4);
    // The title never ends a page alone.
    ensureRoom(title.height() + 8 + itemLabel.lineHeight);
    emitRow(title);
  }
  for (const SummaryRow& each : rows) {
    const Style& label = each.isTotal ? totalLabel : itemLabel;
    const Style& value = each.isTotal ? totalValue : itemNumber;
    Row row = plainRow({{wrap(label, each.label, labelWidth), margin, labelWidth, false},
                        {{}, hoursX, hoursWidth, true},
                        {{}, valueX, valueWidth, true}},
                       margin, blockWidth);
    if (!each.hours.empty()) row.cells[1].lines.push_back(singleLine(itemNumber, each.hours));
    if (!each.value.empty()) row.cells[2].lines.push_back(singleLine(value, each.value));
    if (each.isTotal) {
      row.padTop = 6;
      row.padBottom = 4;
      row.ruleAbove = Rule{0.25, 0.75};
    } else {
      row.padTop = 3.5;
      row.padBottom = 3.5;
      row.ruleBelow = Rule{0.88, 0.25};
    }
    place(row);
  }
  if (!document_.warnings.empty()) {
    advance(6);
    const Style warning = style(7.5, Weight::regular, 0.42);
    for (const ReportWarning& each : document_.warnings) {
      place(textRow(warning, "• " + strings_.warning(each), 0, 1.5));
    }
  }
}

Table Layout::fittedTable(const ReportSection& section) const {
  const double minDescription = std::min(0.3 * contentWidth(), 170.0);
  for (double size : {8.5, 8.0, 7.5}) {
    Table candidate = table(section, size, size >= 8 ? 120 : 90);
    if (candidate.descriptionWidth >= minDescription) return candidate;
  }
  return table(section, 7, 90);
}

Row Layout::headerRow(const Table& table) const {
  Row row = plainRow({}, margin, contentWidth(), table.styles.padding, table.styles.padding);
  row.band = 0.955;
  row.ruleBelow = Rule{0.75, 0.5};
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const ReportColumn column = table.columns[i];
    row.cells.push_back({wrap(table.styles.header, strings_.columnTitle(column), table.widths[i]), table.xs[i],
                         table.widths[i], isNumeric(column)});
  }
  return row;
}

Row Layout::groupTitleRow(const Table& table, const std::string& title) const {
  Row row = textRow(table.styles.group, title, 9, 3);
  row.ruleBelow = Rule{0.82, 0.5};
  return row;
}

void Layout::section(const ReportSection& section) {
  const Table table = fittedTable(section);
  const Row title = textRow(style(12.5, Weight::semibold, 0.08), strings_.sectionTitle(section.kind), 0, 6);
  const Row header = headerRow(table);

  double keep = title.height() + header.height();
  if (!section.groups.empty()) {
    const ReportGroup& first = section.groups.front();
    if (first.title) keep += groupTitleRow(table, strings_.singleLine(*first.title)).height();
    if (!first.lines.empty()) keep += lineRow(first.lines.front(), table, false).height();
  }
  ensureRoom(keep);
  emitRow(title);
  emitRow(header);

  const bool subtotals = section.groups.size() > 1;
  for (const ReportGroup& group : section.groups) {
    std::optional<Row> titleRow;
    std::optional<Row> continuedRow;
    if (group.title) {
      const std::string text = strings_.singleLine(*group.title);
      titleRow = groupTitleRow(table, text);
      continuedRow = groupTitleRow(table, strings_.continued(text));
    }
    std::optional<Row> subtotal;
    if (subtotals && group.subtotal) {
      subtotal = lineRow(*group.subtotal, table, true);
      subtotal->padBottom += 4;
      subtotal->ruleAbove = Rule{0.55, 0.5};
    }
    std::vector<Row> lines;
    for (const ReportLine& line : group.lines) {
      lines.push_back(lineRow(line, table, false));
      lines.back().ruleBelow = Rule{0.9, 0.25};
    }
    // A new page opens with the column titles and, inside a titled group, its continued title.
    const auto repeatOnNewPage = [&](bool started) {
      if (!started) return;
      emitRow(header);
      if (continuedRow) emitRow(*continuedRow);
    };

    if (titleRow) {
      double keepWith = 0;
      if (!lines.empty()) {
        keepWith = lines.front().height() + (lines.size() == 1 && subtotal ? subtotal->height() : 0);
      } else if (subtotal) {
        keepWith = subtotal->height();
      }
      if (ensureRoom(titleRow->height() + keepWith)) emitRow(header);
      emitRow(*titleRow);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // The last line goes with the subtotal.
      const double extra = i + 1 == lines.size() && subtotal ? subtotal->height() : 0;
      repeatOnNewPage(ensureRoom(lines[i].height() + extra));
      emitRow(lines[i]);
    }
    if (subtotal) {
      repeatOnNewPage(ensureRoom(subtotal->height()));
      emitRow(*subtotal);
    }
  }

  std::optional<std::string> totalTitle;
  if (document_.sections.size() != 1 || !sameAmount(section.total.amount, document_.grandTotal())) {
    totalTitle = std::string(strings_.sectionTotal(section.kind));
  }
  Row total = lineRow(section.total, table, true, totalTitle);
  total.band = 0.955;
  total.ruleAbove = Rule{0.3, 0.75};
  if (ensureRoom(total.height())) emitRow(header);
  emitRow(total);
}

}  // namespace pendrel::ReportPdf
