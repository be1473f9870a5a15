// ReportCSV: the report-lines and raw-rows files, their quoting and the formula guard.
#include "app/ui/reports/core/report_csv.h"

#include <variant>

#include "app/ui/reports/core/report_number.h"
#include "core/platform/unicode.h"

namespace pendrel::ReportCSV {
namespace {

constexpr std::size_t reportColumns = 16;

using Row = std::vector<std::string>;

std::string guarded(const std::optional<std::string>& text) { return spreadsheetText(text.value_or("")); }

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts) {
    if (!out.empty()) out += ", ";
    out += text;
  }
  return out;
}

std::string digits(std::optional<std::int64_t> value) { return value ? std::to_string(*value) : std::string(); }

// The report file's column positions, in order.
enum Column : std::size_t {
  section, group, date, start, end, description, who, hours, rate, timeAmount, usageAmount, amount, currency, tokens,
  apiValue, models
};

// One pass over the field: the separator, a line break or a quote asks for quotes.
bool needsQuotes(std::string_view field, std::string_view separator) {
  if (separator.size() > 1 && field.find(separator) != std::string_view::npos) return true;
  for (const char c : field) {
    if (c == '\n' || c == '\r' || c == '"' || (separator.size() == 1 && c == separator.front())) return true;
  }
  return false;
}

void appendQuoted(std::string& out, std::string_view field, std::string_view separator) {
  if (!needsQuotes(field, separator)) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// The file text grown record by record: the mark first, a line end after each record.
class Writer {
 public:
  explicit Writer(ReportCSVSeparator separator) : mark_(character(separator)), out_(byteOrderMark) {}

  void record(const std::vector<std::string>& fields) {
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (f > 0) out_ += mark_;
      appendQuoted(out_, fields[f], mark_);
    }
    out_ += lineEnd;
  }
  // An empty table still ends its only line.
  std::string text() && {
    if (out_.size() == byteOrderMark.size()) out_ += lineEnd;
    return std::move(out_);
  }

 private:
  std::string_view mark_;
  std::string out_;
};

class ReportTable {
 public:
  ReportTable(const ReportDocument& document, const ReportStrings& strings, ReportCSVSeparator separator)
      : document_(document),
        strings_(strings),
        decimalComma_(usesDecimalComma(separator)),
        currency_(document.options.showsMoney() ? document.header.currency : std::string()) {}

  void write(Writer& out) const {
    out.record(header());
    for (const ReportSection& section : document_.sections) {
      if (section.kind != ReportSectionKind::expenses) lines(section, out);
    }
    if (document_.sections.empty()) {
      for (const ReportSummaryItem& item : document_.summary) {
        if (const auto* you = std::get_if<ReportSummaryItems::You>(&item)) {
          out.record(person(strings_.sectionYou(), strings_.person(), document_.youHours, you->amount));
        } else if (const auto* agents = std::get_if<ReportSummaryItems::Agents>(&item)) {
          out.record(person(strings_.sectionAgents(), std::string(strings_.agents()), document_.agentHours,
                               agents->amount));
        }
      }
    }
    for (const ReportSummaryItem& item : document_.summary) {
      if (const auto* cap = std::get_if<ReportSummaryItems::CapAdjustment>(&item)) {
        Row row = summaryRow(strings_.monthlyCap(), cap->amount);
        row[group] = spreadsheetText(cap->client);
        row[description] =
            spreadsheetText(strings_.capLabel(document_.header.client ? "" : cap->client, cap->monthlyCap));
        out.record(std::move(row));
      }
    }
    bool expenseSection = false;
    for (const ReportSection& section : document_.sections) {
      if (section.kind != ReportSectionKind::expenses) continue;
      expenseSection = true;
      lines(section, out);
    }
    if (!expenseSection) {
      for (const ReportSummaryItem& item : document_.summary) {
        if (const auto* expenses = std::get_if<ReportSummaryItems::Expenses>(&item)) {
          Row row = summaryRow(strings_.sectionExpenses(), expenses->amount);
          row[description] = spreadsheetText(strings_.sectionExpenses());
          out.record(std::move(row));
        }
      }
    }
  }

 private:
  Row header() const {
    const ReportStrings& s = strings_;
    return {std::string(s.columnSection()),     std::string(s.columnGroup()),       std::string(s.columnDate()),
            std::string(s.columnStart()),       std::string(s.columnEnd()),         std::string(s.columnDescription()),
            std::string(s.columnWho()),         std::string(s.columnHours()),       std::string(s.columnRate()),
            std::string(s.csvTimeAmount()),     std::string(s.csvUsageAmount()),    std::string(s.columnAmount()),
            std::string(s.columnCurrency()),    std::string(s.columnTokens()),      std::string(s.columnAPIValue()),
            std::string(s.columnModels())};
  }

  bool chosen(ReportOptionalColumn column) const { return document_.options.columns.contains(column); }

  // Two places with the file's decimal mark; empty when absent or not chosen.
  std::string number(const std::optional<PyDecimal>& value, bool shown = true) const {
    return value && shown ? ReportNumber::plain(*value, 2, decimalComma_) : std::string();
  }

  void lines(const ReportSection& section, Writer& out) const {
    const bool work = section.kind != ReportSectionKind::expenses;
    for (const ReportGroup& g : section.groups) {
      for (const ReportLine& line : g.lines) {
        Row row(reportColumns);
        row[Column::section] = spreadsheetText(strings_.sectionTitle(section.kind));
        if (g.title) row[group] = spreadsheetText(strings_.singleLine(*g.title));
        row[date] = line.date.value_or("");
        const bool times = chosen(ReportOptionalColumn::timeRange) && work;
        if (times && line.startedAt) row[start] = strings_.formatTime(*line.startedAt);
        if (times && line.endedAt) row[end] = strings_.formatTime(*line.endedAt);
        row[description] = spreadsheetText(strings_.singleLine(line.label));
        if (work) row[who] = spreadsheetText(strings_.whoText(line.who));
        row[hours] = number(line.displayHours, chosen(ReportOptionalColumn::hours) && work);
        row[rate] = number(line.rate, chosen(ReportOptionalColumn::rate) && work);
        row[timeAmount] = number(line.timeAmount, chosen(ReportOptionalColumn::amount) && work);
        row[usageAmount] = number(line.usageAmount, chosen(ReportOptionalColumn::amount) && work);
        row[amount] = number(line.amount, chosen(ReportOptionalColumn::amount));
        row[currency] = currency_;
        if (chosen(ReportOptionalColumn::tokens) && line.tokens >= 1) row[tokens] = std::to_string(line.tokens);
        row[apiValue] = number(line.apiUsd, chosen(ReportOptionalColumn::aiCost));
        if (chosen(ReportOptionalColumn::model)) row[models] = spreadsheetText(joined(line.models));
        out.record(std::move(row));
      }
    }
  }

  Row summaryRow(std::string_view title, const std::optional<PyDecimal>& value) const {
    Row row(reportColumns);
    row[section] = spreadsheetText(title);
    row[amount] = number(value, chosen(ReportOptionalColumn::amount));
    row[currency] = currency_;
    return row;
  }

  Row person(std::string_view title, const std::string& whoText, const std::optional<ReportShownHours>& shown,
             const std::optional<PyDecimal>& value) const {
    Row row = summaryRow(title, value);
    row[description] = spreadsheetText(title);
    row[who] = spreadsheetText(whoText);
    if (shown) row[hours] = number(shown->hours, chosen(ReportOptionalColumn::hours));
    return row;
  }

  const ReportDocument& document_;
  const ReportStrings& strings_;
  bool decimalComma_;
  std::string currency_;
};

}  // namespace

namespace {

std::string withApostrophe(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 1);
  out += '\'';
  out += text;
  return out;
}

}  // namespace

std::string spreadsheetText(std::string_view text) {
  if (text.empty()) return std::string();
  const char first = text.front();
  if (first == '\t' || first == '\n' || first == '\r') return withApostrophe(text);
  std::size_t offset = 0;
  while (offset < text.size()) {
    const std::size_t at = offset;
    const char32_t scalar = unicode::nextScalar(text, offset);
    if (unicode::isWhiteSpace(scalar)) continue;
    const char c = text[at];
    if (c == '=' || c == '+' || c == '-' || c == '@') return withApostrophe(text);
    break;
  }
  return std::string(text);
}

std::string quoted(std::string_view field, std::string_view separator) {
  std::string out;
  appendQuoted(out, field, separator);
  return out;
}

std::string encode(const std::vector<std::vector<std::string>>& rows, ReportCSVSeparator separator) {
  Writer out(separator);
  for (const std::vector<std::string>& row : rows) out.record(row);
  return std::move(out).text();
}

std::string report(const ReportDocument& document, const ReportStrings& strings, ReportCSVSeparator separator) {
  Writer out(separator);
  ReportTable(document, strings, separator).write(out);
  return std::move(out).text();
}

std::string raw(const ReportData& data, ReportCSVSeparator separator) {
  const bool comma = usesDecimalComma(separator);
  const auto decimal = [comma](const std::optional<PyDecimal>& value, std::int64_t places) {
    return value ? ReportNumber::plain(*value, places, comma) : std::string();
  };
  Writer out(separator);
  out.record({"id",
                            "who",
                            "date",
                            "started_at",
                            "ended_at",
                            "client",
                            "project",
                            "project_kind",
                            "task",
                            "tags",
                            "description",
                            "provider",
                            "models",
                            "thread",
                            "millis",
                            "billed_millis",
                            "input_tokens",
                            "cached_tokens",
                            "cache_write_tokens",
                            "output_tokens",
                            "api_usd",
                            "tokens_without_api_price",
                            "agent_mode",
                            "rate",
                            "time_amount",
                            "usage_amount",
                            "amount",
                            "reimbursable",
                            "currency"});
  for (const ReportRow& row : data.rows) {
    out.record({spreadsheetText(row.id),
                    spreadsheetText(row.who),
                    row.date,
                    digits(row.startedAt),
                    digits(row.endedAt),
                    guarded(row.client),
                    guarded(row.project),
                    guarded(row.projectKind),
                    guarded(row.task),
                    spreadsheetText(joined(row.tags)),
                    spreadsheetText(row.description),
                    guarded(row.provider),
                    spreadsheetText(joined(row.models)),
                    guarded(row.thread),
                    std::to_string(row.millis),
                    std::to_string(row.billedMillis),
                    std::to_string(row.tokens.input),
                    std::to_string(row.tokens.cached),
                    std::to_string(row.tokens.cacheWrite),
                    std::to_string(row.tokens.output),
                    decimal(row.apiUsd, 6),
                    std::to_string(row.tokensWithoutApiPrice),
                    guarded(row.agentMode),
                    decimal(row.rate, 2),
                    decimal(row.timeAmount, 2),
                    decimal(row.usageAmount, 2),
                    decimal(row.amount, 2),
                    row.reimbursable ? "true" : "false",
                    data.currency});
  }
  return std::move(out).text();
}

}  // namespace pendrel::ReportCSV
