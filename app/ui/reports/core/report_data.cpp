// ReportData: the report rows document read member by member, with the defaults and the one decimal rule.
#include "app/ui/reports/core/report_data.h"

#include "app/ui/reports/core/report_rows_reader.h"
#include "core/platform/unicode.h"

namespace pendrel {
namespace {

// An amount read by the decimal rule, so that Fields can look its key up.
struct DecimalMember {
  std::optional<PyDecimal> value;
};

void read(const Decoding::Value& value, DecimalMember& out) { out.value = reportDecimal(value); }

// Optional sign, digits, optional point and digits; nothing else, no exponent.
bool isPlainDecimal(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view part) { return part.find_first_not_of("0123456789") == std::string_view::npos; };
  return (!whole.empty() || !fraction.empty()) && digits(whole) && digits(fraction);
}

// The double a JSON number stands for, however the parser kept it.
std::optional<double> numberValue(const JSON& json) {
  if (const auto written = json.decimalText()) return JSON::parse(*written).doubleValue();
  if (json.kind() == JSON::Kind::real) return json.doubleValue();
  return std::nullopt;
}

template <typename T>
T reportValue(const Decoding::Fields& fields, std::string_view key, T fallback) {
  auto value = fields.optional<T>(key);
  return value ? std::move(*value) : std::move(fallback);
}

std::optional<PyDecimal> decimal(const Decoding::Fields& fields, std::string_view key) {
  const auto member = fields.optional<DecimalMember>(key);
  return member ? member->value : std::nullopt;
}

}  // namespace

bool readDecimalText(std::string_view text, std::optional<PyDecimal>& out) {
  const std::string_view trimmed = unicode::trimmed(text, unicode::isHorizontalSpace);
  if (trimmed.empty()) {
    out.reset();
    return true;
  }
  out = isPlainDecimal(trimmed) ? PyDecimal::fromText(trimmed) : std::nullopt;
  return out.has_value();
}

std::optional<PyDecimal> reportDecimal(const Decoding::Value& value) {
  if (const std::string* text = value.json.string()) {
    std::optional<PyDecimal> number;
    if (!readDecimalText(*text, number)) throw DecodingError("Expected a decimal string, found " + *text);
    return number;
  }
  if (value.json.kind() == JSON::Kind::integer) return PyDecimal(*value.json.intValue());
  if (const auto number = numberValue(value.json)) {
    if (auto exact = PyDecimal::fromText(JSON::pythonFloat(*number))) return exact;
  }
  value.where.fail("must be a decimal text or number");
}

JSON ReportTokens::toJSON() const {
  return JSON::object({{"input", input}, {"cached", cached}, {"cache_write", cacheWrite}, {"output", output}});
}

ReportRowKind ReportRow::kind() const {
  if (who == "you") return ReportRowKind::you;
  if (who == "agent") return ReportRowKind::agent;
  if (who == "expense") return ReportRowKind::expense;
  return ReportRowKind::other;
}

ReportData ReportData::decode(std::string_view bytes) {
  // The rows, nearly all of the bytes, are read without a tree; a document
  // they do not plainly fit is read again whole, for the message of its fault.
  ReportRowsReader reader;
  const JSON document = Decoding::parse(bytes, "rows", reader);
  auto rows = std::move(reader).rows();
  if (!rows) return Decoding::decode<ReportData>(bytes, Decoding::Keys::snakeCase);
  const Decoding::Where root;
  ReportData out;
  read(Decoding::Value{document, root, Decoding::Keys::snakeCase}, out);
  out.rows = std::move(*rows);
  return out;
}

void read(const Decoding::Value& value, ReportTokens& out) {
  const Decoding::Fields fields(value, reportTokenFields);
  out.input = reportValue<std::int64_t>(fields, "input", 0);
  out.cached = reportValue<std::int64_t>(fields, "cached", 0);
  out.cacheWrite = reportValue<std::int64_t>(fields, "cacheWrite", 0);
  out.output = reportValue<std::int64_t>(fields, "output", 0);
}

void read(const Decoding::Value& value, ReportRow& out) {
  const Decoding::Fields fields(value, reportRowFields);
  out.id = fields.required<std::string>("id");
  out.who = fields.required<std::string>("who");
  out.date = fields.required<std::string>("date");
  out.startedAt = fields.optional<std::int64_t>("startedAt");
  out.endedAt = fields.optional<std::int64_t>("endedAt");
  out.client = fields.optional<std::string>("client");
  out.project = fields.optional<std::string>("project");
  out.projectKind = fields.optional<std::string>("projectKind");
  out.task = fields.optional<std::string>("task");
  out.tags = reportValue<std::vector<std::string>>(fields, "tags", {});
  out.description = reportValue<std::string>(fields, "description", "");
  out.provider = fields.optional<std::string>("provider");
  out.models = reportValue<std::vector<std::string>>(fields, "models", {});
  out.thread = fields.optional<std::string>("thread");
  out.millis = reportValue<std::int64_t>(fields, "millis", 0);
  out.billedMillis = reportValue<std::int64_t>(fields, "billedMillis", 0);
  out.tokens = reportValue<ReportTokens>(fields, "tokens", {});
  out.apiUsd = decimal(fields, "apiUsd");
  out.tokensWithoutApiPrice = reportValue<std::int64_t>(fields, "tokensWithoutApiPrice", 0);
  out.agentMode = fields.optional<std::string>("agentMode");
  out.rate = decimal(fields, "rate");
  out.timeAmount = decimal(fields, "timeAmount");
  out.usageAmount = decimal(fields, "usageAmount");
  out.amount = decimal(fields, "amount");
  out.reimbursable = reportValue<bool>(fields, "reimbursable", false);
}

void read(const Decoding::Value& value, ReportAdjustment& out) {
  const Decoding::Fields fields(value);
  out.client = reportValue<std::string>(fields, "client", "");
  out.kind = reportValue<std::string>(fields, "kind", "monthly_cap");
  out.monthlyCap = decimal(fields, "monthlyCap");
  out.amount = decimal(fields, "amount").value_or(PyDecimal::zero());
}

void read(const Decoding::Value& value, ReportData& out) {
  const Decoding::Fields fields(value);
  out.start = fields.required<std::string>("start");
  out.endExclusive = fields.required<std::string>("endExclusive");
  out.timezone = reportValue<std::string>(fields, "timezone", "UTC");
  out.currency = reportValue<std::string>(fields, "currency", "EUR");
  out.usdExchangeRate = decimal(fields, "usdExchangeRate");
  out.needsExchangeRate = reportValue<bool>(fields, "needsExchangeRate", false);
  out.missingHumanRate = reportValue<bool>(fields, "missingHumanRate", false);
  out.client = fields.optional<std::string>("client");
  out.projects = fields.optional<std::vector<std::string>>("projects");
  out.rows = reportValue<std::vector<ReportRow>>(fields, "rows", {});
  out.adjustments = reportValue<std::vector<ReportAdjustment>>(fields, "adjustments", {});
}

}  // namespace pendrel
