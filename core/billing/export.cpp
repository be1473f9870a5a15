// Entry export: entry records with token costs and API prices, then the invoice records of the same entries' billing summary.
#include "core/billing/export.h"

#include <algorithm>

#include "core/billing/report_prices.h"
#include "core/billing/summary.h"
#include "core/engine/base/day.h"
#include "core/engine/base/text.h"
#include "core/engine/base/values.h"
#include "core/engine/external/catalog.h"

namespace pendrel::Desktop {
namespace {

// Column positions, in the order of exportFields.
enum Column : std::size_t {
  date, client, project, projectKind, task, type, activity, provider, model, hours,
  runtimeMethod, uncachedInput, cachedInput, cacheWrite, outputTokens,
  currency, actualExpense, estimatedTokenCost, reimbursable, timeSource,
  tag, githubRepo, githubPR, openrouterModel, apiEquivalentUSD,
  billRate, billMarkup, billAmount
};

std::string count(const std::optional<std::int64_t>& value) { return value ? std::to_string(*value) : ""; }

// The text of a summary member when it is a non-empty string.
std::string text(const JSON& value) { return nonEmpty(value.stringValue()).value_or(""); }

std::string_view itemLabel(std::string_view item) {
  const auto found = std::find_if(invoiceItems.begin(), invoiceItems.end(),
                                  [&](const auto& pair) { return pair.first == item; });
  return found == invoiceItems.end() ? capItem : found->second;
}

std::vector<std::string> entryRecord(const Entry& entry, const Reports::Prices& prices, const Catalog& catalog,
                                     const TimeZone& zone, const std::string& ledgerCurrency) {
  std::vector<std::string> fields(exportFields.size());
  fields[date] = Day::local(entry.at, zone).iso();
  fields[client] = spreadsheetText(entry.client);
  fields[project] = spreadsheetText(entry.project);
  fields[projectKind] = spreadsheetText(entry.projectKind);
  fields[task] = spreadsheetText(entry.task);
  fields[type] = entry.kind;
  if (entry.kind != "runtime") fields[activity] = spreadsheetText(entry.label);
  fields[provider] = entry.provider.value_or("");
  fields[model] = spreadsheetText(entry.model);
  if (entry.kind == "human" || entry.kind == "runtime") fields[hours] = PyDecimal::hours(entry.millis.value_or(0));
  if (entry.kind == "runtime") fields[runtimeMethod] = spreadsheetText(entry.label);
  if (entry.kind == "usage") {
    fields[uncachedInput] = count(entry.input);
    fields[cachedInput] = count(entry.cached);
    fields[cacheWrite] = count(entry.cacheWrite);
    fields[outputTokens] = count(entry.output);
    const auto price = prices.find(Reports::priceKey(entry.provider, entry.model));
    if (price != prices.end()) {
      fields[estimatedTokenCost] = (Reports::tokenCents(entry, price->second) / PyDecimal(100)).fixedText(6);
    }
    if (const auto quote = catalog.quote(entry)) {
      fields[openrouterModel] = catalog.model(entry.provider, entry.model).value_or("");
      fields[apiEquivalentUSD] = quote->fixedText(8);
    }
  }
  fields[currency] = ledgerCurrency;
  if (entry.kind == "expense") {
    fields[actualExpense] = PyDecimal::money(entry.cents.value_or(0));
    fields[reimbursable] = entry.reimbursable && *entry.reimbursable != 0 ? "yes" : "no";
  }
  if (entry.kind == "human") fields[timeSource] = entry.timeSource().value_or("manual");
  fields[tag] = spreadsheetText(entry.tag);
  if (entry.hasGitHub) {
    fields[githubRepo] = spreadsheetText(entry.githubRepo);
    fields[githubPR] = count(entry.githubPR);
  }
  return fields;
}

std::vector<std::string> invoiceRecord(const std::string& first, const JSON& bill, const JSON& billedProject,
                                       const JSON& line, const std::string& ledgerCurrency) {
  std::vector<std::string> fields(exportFields.size());
  fields[date] = first;
  fields[client] = spreadsheetText(text(bill["client"]));
  fields[project] = spreadsheetText(text(billedProject));
  fields[type] = "invoice";
  fields[activity] = std::string(itemLabel(line["item"].stringValue().value_or("")));
  fields[hours] = text(line["hours"]);
  fields[currency] = ledgerCurrency;
  fields[apiEquivalentUSD] = text(line["api_usd"]);
  fields[billRate] = text(line["rate"]);
  fields[billMarkup] = text(line["markup"]);
  fields[billAmount] = text(line["amount"]);
  return fields;
}

// The billed lines of each client, then its cap reduction as a line of its own.
std::string invoiceRecords(const JSON& summary, const std::string& first, const std::string& ledgerCurrency) {
  std::string out;
  const JSON::Array* bills = summary["clients"].arrayValue();
  if (!bills) return out;
  for (const JSON& bill : *bills) {
    if (const JSON::Array* projects = bill["projects"].arrayValue()) {
      for (const JSON& billed : *projects) {
        const JSON::Array* lines = billed["lines"].arrayValue();
        if (!lines) continue;
        for (const JSON& line : *lines) {
          if (text(line["amount"]).empty()) continue;
          out += csvRow(invoiceRecord(first, bill, billed["project"], line, ledgerCurrency));
        }
      }
    }
    const std::string reduction = text(bill["cap_reduction"]);
    if (!reduction.empty()) {
      const JSON cap = JSON::object({{"item", "cap"}, {"amount", "-" + reduction}});
      out += csvRow(invoiceRecord(first, bill, JSON(), cap, ledgerCurrency));
    }
  }
  return out;
}

bool matches(const std::optional<std::string>& value, const std::optional<std::string>& wanted) {
  return !wanted || (value && *value == *wanted);
}

}  // namespace

std::string csvRow(const std::vector<std::string>& fields) {
  if (fields.size() == 1 && fields.front().empty()) return "\"\"\r\n";
  std::string out;
  for (std::size_t n = 0; n < fields.size(); ++n) {
    if (n > 0) out += ',';
    const std::string& field = fields[n];
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
      out += field;
      continue;
    }
    out += '"';
    for (const char c : field) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out + "\r\n";
}

std::string spreadsheetText(const std::optional<std::string>& value) {
  if (!value) return "";
  const std::string& text = *value;
  const std::string stripped = pythonStripped(text);
  const bool formula = !stripped.empty() && std::string_view("=+-@").find(stripped.front()) != std::string_view::npos;
  const bool control = !text.empty() && (text.front() == '\t' || text.front() == '\n' || text.front() == '\r');
  return formula || control ? "'" + text : text;
}

std::string exportCSV(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
                      std::string_view period, const std::optional<std::string>& project,
                      const std::optional<std::string>& client, const EntryStore::RepoLookup& worktreeRepos) {
  EntryStore::Scope scope = EntryStore::scope(db, start, end, period, worktreeRepos);
  const Reports::Prices prices = Reports::prices(db);
  const Catalog catalog(db);
  const auto timezone = scope.bounds["timezone"].stringValue();
  const TimeZone zone = Values::zone(timezone ? *timezone : "UTC");
  const std::string ledgerCurrency = scope.bounds["currency"].stringValue().value_or("");

  std::string out = csvRow(std::vector<std::string>(exportFields.begin(), exportFields.end()));
  std::vector<Entry> kept;
  for (Entry& entry : scope.entries) {
    if (!matches(entry.project, project) || !matches(entry.client, client)) continue;
    out += csvRow(entryRecord(entry, prices, catalog, zone, ledgerCurrency));
    kept.push_back(std::move(entry));
  }
  // The bill's cap months come from these entries only while they are all of the period.
  const bool whole = kept.size() == scope.entries.size();
  const JSON summary = Billing::summary(db, kept, catalog, worktreeRepos,
                                        whole ? std::optional(Billing::Span{scope.since, scope.until}) : std::nullopt);
  return out + invoiceRecords(summary, scope.bounds["start"].stringValue().value_or(""), ledgerCurrency);
}

}  // namespace pendrel::Desktop
