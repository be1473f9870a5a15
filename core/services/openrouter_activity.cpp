// OpenRouterActivity: the request, the strict row checks and the sums that the ledger keeps.
#include "core/services/openrouter_activity.h"

#include <optional>
#include <utility>

#include "core/engine/base/checked.h"
#include "core/engine/base/day.h"
#include "core/engine/base/error.h"
#include "core/engine/base/ordered.h"
#include "core/engine/base/text.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/settings.h"
#include "core/platform/full_match.h"
#include "core/platform/scalar_count.h"
#include "core/services/keyed_request.h"

namespace pendrel::OpenRouterActivity {
namespace {

constexpr int windowDays = 30;
constexpr std::size_t numberBytes = 128;
constexpr std::int64_t exponentBound = 128;
constexpr std::size_t dateBytes = 40;
constexpr std::size_t modelScalars = 256;

EngineError unreadable() { return EngineError::invalid("OpenRouter returned an unreadable activity response."); }

const PyDecimal& maximum() {
  static const PyDecimal value(1000000000000);
  return value;
}

// A row's number from its exact decimal text, a string, or an integral value.
std::optional<PyDecimal> decimal(const JSON& value) {
  std::optional<std::string> text = value.decimalText();
  if (!text) text = value.stringValue();
  if (!text) {
    const std::optional<std::int64_t> whole = value.intValue();
    if (!whole) return std::nullopt;
    text = std::to_string(*whole);
  }
  if (text->size() > numberBytes) return std::nullopt;
  const std::optional<PyDecimal> number = PyDecimal::fromText(*text);
  if (!number || number->exponent < -exponentBound || number->exponent > exponentBound) return std::nullopt;
  if (*number < PyDecimal::zero() || *number > maximum()) return std::nullopt;
  return number;
}

std::optional<std::int64_t> whole(const JSON& value) {
  const std::optional<PyDecimal> number = decimal(value);
  if (!number || PyDecimal(number->truncated()) != *number) return std::nullopt;
  return number->truncated();
}

// A row's UTC day: a day text, else a longer timestamp read in UTC.
std::optional<std::string> day(const JSON& value) {
  const std::string* text = value.string();
  if (!text || text->size() > dateBytes) return std::nullopt;
  for (const char c : *text) {
    if (c < 0x20 || c > 0x7E) return std::nullopt;
  }
  try {
    return Day::parse(*text).iso();
  } catch (const EngineError&) {
  }
  if (text->size() <= 10) return std::nullopt;
  const std::optional<std::int64_t> at = Values::parseAt(*text, TimeZone::utc());
  if (!at) return std::nullopt;
  return Day::local(*at, TimeZone::utc()).iso();
}

std::string model(const JSON& row) {
  for (const char* field : {"model", "model_permaslug"}) {
    const std::string* text = row[field].string();
    if (!text) continue;
    const std::string name = pythonStripped(*text);
    if (!name.empty() && unicode::scalarCount(name) <= modelScalars && name.find('\0') == std::string::npos) {
      return name;
    }
  }
  return "Unknown model";
}

EngineError invalidRow(std::size_t position, std::string_view field) {
  return EngineError::invalid("OpenRouter returned an invalid activity row (row " + std::to_string(position) + ", " +
                              std::string(field) + ").");
}

}  // namespace

std::vector<JSON> fetch(std::string_view key) {
  const std::string trimmed = pythonStripped(key);
  if (!fullMatch("[a-zA-Z0-9_-]{1,512}", trimmed)) throw EngineError::invalid("Enter an OpenRouter management key");
  std::string body;
  try {
    body = KeyedRequest::send(std::string(url), "GET",
                              {{"Authorization", "Bearer " + trimmed}, {"Accept", "application/json"}}, std::nullopt, 8,
                              limit, false)
               .body;
  } catch (const HTTP::Failure& error) {
    switch (error.kind()) {
      case HTTP::Failure::Kind::status:
        if (error.code() == 401 || error.code() == 403) {
          throw EngineError::invalid("OpenRouter denied access. Use a valid management key with activity access.");
        }
        throw EngineError::invalid("OpenRouter activity request failed (HTTP " + std::to_string(error.code()) + ").");
      case HTTP::Failure::Kind::tooLarge:
        throw EngineError::invalid("OpenRouter activity response exceeded the size limit.");
      case HTTP::Failure::Kind::transport: break;
    }
    throw EngineError::invalid("Could not reach OpenRouter to refresh account activity.");
  }
  JSON document;
  try {
    document = JSON::parse(body, true);
  } catch (const EngineError&) {
    throw unreadable();
  }
  const JSON::Array* data = document["data"].arrayValue();
  if (!data) throw unreadable();
  return *data;
}

std::vector<Row> decodeRows(const std::vector<JSON>& rows, std::string_view start, std::string_view end) {
  std::vector<Row> result;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const JSON& row = rows[index];
    const std::size_t position = index + 1;
    const std::optional<std::string> date = day(row["date"]);
    if (!date) throw invalidRow(position, "date");
    if (*date < start || *date >= end) continue;
    std::int64_t counts[3];
    const char* countFields[3] = {"requests", "prompt_tokens", "completion_tokens"};
    for (int i = 0; i < 3; ++i) {
      const std::optional<std::int64_t> count = whole(row[countFields[i]]);
      if (!count) throw invalidRow(position, countFields[i]);
      counts[i] = *count;
    }
    std::optional<PyDecimal> spend = decimal(row["usage"]);
    if (!spend) throw invalidRow(position, "usage");
    result.push_back({*date, model(row), counts[0], counts[1] + counts[2], *std::move(spend)});
  }
  return result;
}

JSON refresh(Database& db, std::string_view key, std::int64_t now) {
  const Day today = Day::local(now, TimeZone::utc());
  const std::string start = today.adding(-windowDays).iso();
  const std::string end = today.iso();
  const std::vector<Row> rows = decodeRows(fetch(key), start, end);

  Ordered<std::string, Row> groups;
  for (const Row& row : rows) {
    // Day and model joined by a byte that neither can hold.
    Row& group = groups.slot(row.day + '\0' + row.model, Row{row.day, row.model, 0, 0, PyDecimal::zero()});
    group.requests = Checked::add(group.requests, row.requests);
    group.tokens = Checked::add(group.tokens, row.tokens);
    group.spend += row.spend;
  }
  JSON::Array records;
  for (const Row& group : groups.values()) {
    records.push_back(JSON::object({{"day", group.day},
                                    {"model", group.model},
                                    {"requests", group.requests},
                                    {"tokens", group.tokens},
                                    {"spend_usd", group.spend.description()}}));
  }
  const auto count = static_cast<std::int64_t>(records.size());
  const JSON cache = JSON::object({{"start", start},
                                   {"end_exclusive", end},
                                   {"fetched_at", floorDiv(now, 1000)},
                                   {"records", JSON(std::move(records))}});
  Store::setSetting(db, cacheKey, cache.pythonText(std::nullopt, true));
  return JSON::object({{"days", windowDays}, {"groups", count}});
}

void clear(Database& db) { db.execute("DELETE FROM settings WHERE key = ?", {std::string(cacheKey)}); }

}  // namespace pendrel::OpenRouterActivity
