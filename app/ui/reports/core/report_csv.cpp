// ReportCSV: the report-lines and raw-rows files, their quoting and the formula guard.
#include "app/ui/reports/core/report_csv.h"

#include <array>
#include <variant>

#include "app/ui/reports/core/report_number.h"
#include "core/platform/unicode.h"

namespace pendrel::ReportCSV {
namespace {

constexpr std::size_t reportColumns = 16;

constexpr std::array<std::string_view, 29> rawColumns = {
    "id",           "who",           "date",         "started_at",         "ended_at",
    "client",       "project",       "project_kind", "task",               "tags",
    "description",  "provider",      "models",       "thread",             "millis",
    "billed_millis", "input_tokens", "cached_tokens", "cache_write_tokens", "output_tokens",
    "api_usd",      "tokens_without_api_price",      "agent_mode",         "rate",
    "time_amount",  "usage_amount",  "amount",       "reimbursable",       "currency"};

using Row = std::vector<std::string>;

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

// A text cell that a spreadsheet would take for a formula.
bool needsApostrophe(std::string_view text) {
  if (text.empty()) return false;
  const char first = text.front();
  if (first == '\t' || first == '\n' || first == '\r') return true;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const std::size_t at = offset;
    const char32_t scalar = unicode::nextScalar(text, offset);
    if (unicode::isWhiteSpace(scalar)) continue;
    const char c = text[at];
    return c == '=' || c == '+' || c == '-' || c == '@';
  }
  return false;
}

// Whether a field asks for quotes: it holds the separator, a line break or a
// double quote. One-byte separators are looked up with the others in a table.
class QuoteTest {
 public:
  explicit QuoteTest(std::string_view separator) : separator_(separator) {
    for (const char c : {'\n', '\r', '"'}) asks_[static_cast<unsigned char>(c)] = true;
    if (separator.size() == 1) asks_[static_cast<unsigned char>(separator.front())] = true;
  }

  bool operator()(std::string_view field) const {
    if (separator_.size() > 1 && field.find(separator_) != std::string_view::npos) return true;
    for (const unsigned char c : field) {
      if (asks_[c]) return true;
    }
    return false;
  }

 private:
  std::string_view separator_;
  std::array<bool, 256> asks_{};
};

// The field as written, `prefix` (nothing or the formula guard) first:
// quoted with inner quotes doubled when it asks for quotes, else as it is.
void appendField(std::string& out, std::string_view prefix, std::string_view field, const QuoteTest& asksForQuotes) {
  if (!asksForQuotes(field)) {
    out.append(prefix).append(field);
    return;
  }
  out.append(1, '"').append(prefix);
  for (std::size_t from = 0;;) {
    const std::size_t quote = field.find('"', from);
    if (quote == std::string_view::npos) {
      out.append(field.substr(from));
      break;
    }
    out.append(field.substr(from, quote + 1 - from)).append(1, '"');
    from = quote + 1;
  }
  out.append(1, '"');
}

// The file text grown field by field: the mark first, a line end after each record.
class Writer {
 public:
  explicit Writer(ReportCSVSeparator separator, std::size_t expectedBytes = 0)
      : mark_(character(separator)), asksForQuotes_(mark_), out_(byteOrderMark) {
    out_.reserve(expectedBytes);
  }

  void field(std::string_view text) {
    separate();
    appendField(out_, {}, text, asksForQuotes_);
  }
  // The field as spreadsheetText writes it, without making that text first.
  void guardedField(std::string_view text) {
    separate();
    appendField(out_, needsApostrophe(text) ? "'" : "", text, asksForQuotes_);
  }
  void guardedField(const std::string& text) { guardedField(std::string_view(text)); }
  void guardedField(const std::optional<std::string>& text) { guardedField(text ? std::string_view(*text) : ""); }
  void endRecord() {
    out_ += lineEnd;
    recordStarted_ = false;
  }
  void record(const std::vector<std::string>& fields) {
    for (const std::string& text : fields) field(text);
    endRecord();
  }
  // An empty table still ends its only line.
  std::string text() && {
    if (out_.size() == byteOrderMark.size()) out_ += lineEnd;
    return std::move(out_);
  }

 private:
  void separate() {
    if (recordStarted_) out_ += mark_;
    recordStarted_ = true;
  }

  std::string_view mark_;
  QuoteTest asksForQuotes_;
  std::string out_;
  bool recordStarted_ = false;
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

  // One record per line, written field by field in the columns' order.
  void lines(const ReportSection& section, Writer& out) const {
    const bool work = section.kind != ReportSectionKind::expenses;
    const bool times = chosen(ReportOptionalColumn::timeRange) && work;
    const bool amounts = chosen(ReportOptionalColumn::amount);
    const std::string_view title = strings_.sectionTitle(section.kind);
    for (const ReportGroup& g : section.groups) {
      const std::string groupTitle = g.title ? strings_.singleLine(*g.title) : std::string();
      for (const ReportLine& line : g.lines) {
        out.guardedField(title);
        out.guardedField(groupTitle);
        out.field(line.date ? std::string_view(*line.date) : "");
        out.field(times && line.startedAt ? strings_.formatTime(*line.startedAt) : std::string());
        out.field(times && line.endedAt ? strings_.formatTime(*line.endedAt) : std::string());
        out.guardedField(strings_.singleLine(line.label));
        out.guardedField(work ? strings_.whoText(line.who) : std::string());
        out.field(number(line.displayHours, chosen(ReportOptionalColumn::hours) && work));
        out.field(number(line.rate, chosen(ReportOptionalColumn::rate) && work));
        out.field(number(line.timeAmount, amounts && work));
        out.field(number(line.usageAmount, amounts && work));
        out.field(number(line.amount, amounts));
        out.field(currency_);
        out.field(chosen(ReportOptionalColumn::tokens) && line.tokens >= 1 ? std::to_string(line.tokens)
                                                                           : std::string());
        out.field(number(line.apiUsd, chosen(ReportOptionalColumn::aiCost)));
        out.guardedField(chosen(ReportOptionalColumn::model) ? joined(line.models) : std::string());
        out.endRecord();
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

std::string spreadsheetText(std::string_view text) {
  if (!needsApostrophe(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 1);
  out += '\'';
  out += text;
  return out;
}

std::string quoted(std::string_view field, std::string_view separator) {
  std::string out;
  appendField(out, {}, field, QuoteTest(separator));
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
  // About 200 bytes a row: the text grows once or not at all.
  Writer out(separator, (data.rows.size() + 1) * 200);
  for (const std::string_view title : rawColumns) out.field(title);
  out.endRecord();
  for (const ReportRow& row : data.rows) {
    out.guardedField(row.id);
    out.guardedField(row.who);
    out.field(row.date);
    out.field(digits(row.startedAt));
    out.field(digits(row.endedAt));
    out.guardedField(row.client);
    out.guardedField(row.project);
    out.guardedField(row.projectKind);
    out.guardedField(row.task);
    out.guardedField(joined(row.tags));
    out.guardedField(row.description);
    out.guardedField(row.provider);
    out.guardedField(joined(row.models));
    out.guardedField(row.thread);
    for (const std::int64_t count : {row.millis, row.billedMillis, row.tokens.input, row.tokens.cached,
                                     row.tokens.cacheWrite, row.tokens.output}) {
      out.field(std::to_string(count));
    }
    out.field(decimal(row.apiUsd, 6));
    out.field(std::to_string(row.tokensWithoutApiPrice));
    out.guardedField(row.agentMode);
    out.field(decimal(row.rate, 2));
    out.field(decimal(row.timeAmount, 2));
    out.field(decimal(row.usageAmount, 2));
    out.field(decimal(row.amount, 2));
    out.field(row.reimbursable ? "true" : "false");
    out.field(data.currency);
    out.endRecord();
  }
  return std::move(out).text();
}

}  // namespace pendrel::ReportCSV
