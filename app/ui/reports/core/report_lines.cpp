// ReportBuilder's lines: rows folded into one report line, decimal sums and the name order.
#include <algorithm>

#include "app/ui/reports/core/report_builder.h"
#include "core/engine/base/decimal_sum.h"
#include "core/platform/unicode.h"

namespace pendrel::ReportBuilder {
namespace {

bool isASCII(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The canonically composed form, so that equal names written two ways count once.
std::string composed(std::string_view text) {
  return isASCII(text) ? std::string(text) : unicode::normalized(text, unicode::NormalForm::nfc);
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Adds the name when the list does not hold it yet; the lists stay short.
void collect(std::vector<std::string>& names, std::string_view name) {
  const auto absent = [&names](std::string_view text) { return std::find(names.begin(), names.end(), text) == names.end(); };
  if (isASCII(name)) {
    if (absent(name)) names.emplace_back(name);
    return;
  }
  std::string text = unicode::normalized(name, unicode::NormalForm::nfc);
  if (absent(text)) names.push_back(std::move(text));
}

std::vector<std::string> nameSorted(std::vector<std::string> names) {
  if (names.size() < 2) return names;
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return namePrecedes(a, b); });
  return names;
}

}  // namespace

bool namePrecedes(std::string_view a, std::string_view b) {
  if (isASCII(a) && isASCII(b)) {
    const auto [left, right] = std::mismatch(a.begin(), a.end(), b.begin(), b.end(),
                                              [](char x, char y) { return asciiLower(x) == asciiLower(y); });
    if (left != a.end() && right != b.end()) return asciiLower(*left) < asciiLower(*right);
    if (left != a.end() || right != b.end()) return left == a.end();
    return a < b;
  }
  const std::string composedA = composed(a);
  const std::string composedB = composed(b);
  const std::string foldedA = unicode::caseFolded(composedA);
  const std::string foldedB = unicode::caseFolded(composedB);
  if (foldedA != foldedB) return foldedA < foldedB;
  return composedA < composedB;
}

PricedRow priced(const ReportRow& row) {
  return {&row, DecimalSum::term(row.timeAmount), DecimalSum::term(row.usageAmount), DecimalSum::term(row.apiUsd),
          DecimalSum::term(row.amount)};
}

PricedRows priced(std::span<const ReportRow* const> rows) {
  PricedRows out;
  out.reserve(rows.size());
  for (const ReportRow* row : rows) out.push_back(priced(*row));
  return out;
}

std::optional<PyDecimal> sumAmounts(std::span<const PricedRow> rows) {
  DecimalSum sum;
  for (const PricedRow& row : rows) sum.add(row.amount);
  return sum.value();
}

std::string_view providerLabel(const ReportRow& row, const Names& names) {
  if (!row.provider) return "";
  const auto found = names.find(*row.provider);
  return found == names.end() ? std::string_view(*row.provider) : std::string_view(found->second);
}

ReportLine merge(std::span<const PricedRow> rows, ReportLabel label, bool isTotal, bool entry, const Names& names) {
  ReportLine line;
  line.label = std::move(label);
  line.isTotal = isTotal;
  std::vector<std::string> agents;
  std::vector<std::string> models;
  const std::string* date = nullptr;
  bool manyDates = false;
  bool ratesDiffer = false;
  DecimalSum timeAmount;
  DecimalSum usageAmount;
  DecimalSum apiUsd;
  DecimalSum amount;
  const ReportRow* first = rows.empty() ? nullptr : rows.front().row;
  for (const PricedRow& priced : rows) {
    const ReportRow& row = *priced.row;
    line.billedMillis += row.billedMillis;
    line.workedMillis += row.millis;
    line.tokens += row.tokens.total();
    const ReportRowKind kind = row.kind();
    if (kind == ReportRowKind::you) line.who.you = true;
    if (kind == ReportRowKind::agent && row.provider) collect(agents, providerLabel(row, names));
    for (const std::string& model : row.models) collect(models, model);
    if (!date) {
      date = &row.date;
    } else if (*date != row.date) {
      manyDates = true;
    }
    // A row's rate always equals itself, so the first row is not compared.
    ratesDiffer = ratesDiffer || (&row != first && row.rate != first->rate);
    timeAmount.add(priced.timeAmount);
    usageAmount.add(priced.usageAmount);
    apiUsd.add(priced.apiUsd);
    amount.add(priced.amount);
  }
  if (!manyDates && date) line.date = *date;
  if (entry && first) {
    line.startedAt = first->startedAt;
    line.endedAt = first->endedAt;
  }
  line.who.agents = nameSorted(std::move(agents));
  if (!ratesDiffer && first) line.rate = first->rate;
  line.timeAmount = timeAmount.value();
  line.usageAmount = usageAmount.value();
  line.apiUsd = apiUsd.value();
  line.amount = amount.value();
  line.models = nameSorted(std::move(models));
  line.rowCount = static_cast<std::int64_t>(rows.size());
  return line;
}

ReportLine merge(const RowRefs& rows, ReportLabel label, bool isTotal, bool entry, const Names& names) {
  return merge(priced(rows), std::move(label), isTotal, entry, names);
}

ReportLine merge(const std::vector<ReportRow>& rows, ReportLabel label, bool isTotal, bool entry,
                 const Names& names) {
  RowRefs refs;
  refs.reserve(rows.size());
  for (const ReportRow& row : rows) refs.push_back(&row);
  return merge(refs, std::move(label), isTotal, entry, names);
}

}  // namespace pendrel::ReportBuilder
