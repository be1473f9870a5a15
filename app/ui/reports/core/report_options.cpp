// ReportOptions: the defaults, the stored form written whole and read key by key.
#include "app/ui/reports/core/report_options.h"

#include <optional>

#include "app/model/core/decoding.h"
#include "core/platform/unicode.h"

namespace pendrel {
namespace {

template <ReportEnumeration E>
JSON stored(E value) {
  return JSON(name(value));
}

// Each reader leaves `out` as it is when the value does not fit.
template <ReportEnumeration E>
void take(const JSON& json, E& out) {
  const std::string* text = json.string();
  if (const auto value = text ? fromName<E>(*text) : std::nullopt) out = *value;
}

void take(const JSON& json, bool& out) {
  if (const auto flag = json.boolValue()) out = *flag;
}

void take(const JSON& json, std::string& out) {
  if (const std::string* text = json.string()) out = *text;
}

void take(const JSON& json, ReportRange& out) {
  try {
    out = ReportRange::fromJSON(json);
  } catch (const DecodingError&) {
    // A range written by another version keeps the default period.
  }
}

// An array of texts: the names that are columns, duplicates collapsed;
// anything else keeps the default set.
void take(const JSON& json, std::set<ReportOptionalColumn>& out) {
  const JSON::Array* items = json.arrayValue();
  if (!items) return;
  std::set<ReportOptionalColumn> columns;
  for (const JSON& item : *items) {
    const std::string* text = item.string();
    if (!text) return;
    if (const auto column = fromName<ReportOptionalColumn>(*text)) columns.insert(*column);
  }
  out = std::move(columns);
}

template <typename T>
void member(const JSON& json, std::string_view key, T& out) {
  const JSON& value = json[key];
  if (!value.isNull()) take(value, out);
}

bool isObject(const JSON& json) { return json.pairs() && !json.decimalText(); }

}  // namespace

ReportLanguage preferred(const std::vector<std::string>& codes) {
  for (const std::string& code : codes) {
    const std::string lower = unicode::lowercased(code);
    const std::string_view prefix = unicode::graphemePrefix(lower, 2);
    if (const auto language = fromName<ReportLanguage>(prefix)) return *language;
  }
  return ReportLanguage::en;
}

std::string_view character(ReportCSVSeparator separator) {
  return separator == ReportCSVSeparator::semicolon ? ";" : ",";
}

bool ReportOptions::showsMoney() const {
  return columns.contains(ReportOptionalColumn::rate) || columns.contains(ReportOptionalColumn::amount);
}

JSON ReportOptions::toJSON() const {
  JSON::Array columnNames;
  for (ReportOptionalColumn column : columns) columnNames.push_back(stored(column));
  return JSON::object({
      {"range", range.toJSON()},
      {"who", stored(who)},
      {"billableOnly", billableOnly},
      {"expenses", stored(expenses)},
      {"detail", stored(detail)},
      {"groupBy", stored(groupBy)},
      {"separateAgents", separateAgents},
      {"columns", JSON(std::move(columnNames))},
      {"hoursFormat", stored(hoursFormat)},
      {"title", title},
      {"personName", personName},
      {"from", from},
      {"reference", reference},
      {"note", note},
      {"language", stored(language)},
      {"paper", stored(paper)},
      {"orientation", stored(orientation)},
      {"csvSeparator", stored(csvSeparator)},
  });
}

ReportOptions ReportOptions::fromJSON(const JSON& json) {
  if (!isObject(json)) Decoding::Where().fail("must be an object");
  ReportOptions out;
  member(json, "range", out.range);
  member(json, "who", out.who);
  member(json, "billableOnly", out.billableOnly);
  member(json, "expenses", out.expenses);
  member(json, "detail", out.detail);
  member(json, "groupBy", out.groupBy);
  member(json, "separateAgents", out.separateAgents);
  member(json, "columns", out.columns);
  member(json, "hoursFormat", out.hoursFormat);
  member(json, "title", out.title);
  member(json, "personName", out.personName);
  member(json, "from", out.from);
  member(json, "reference", out.reference);
  member(json, "note", out.note);
  member(json, "language", out.language);
  member(json, "paper", out.paper);
  member(json, "orientation", out.orientation);
  member(json, "csvSeparator", out.csvSeparator);
  return out;
}

ReportOptions ReportOptions::decode(std::string_view bytes) { return fromJSON(Decoding::parse(bytes)); }

}  // namespace pendrel
