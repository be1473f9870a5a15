// Provider usage: the stored JSON form of caches and routes, written with bare decimal numbers and read back exactly.
#include <charconv>

#include "core/billing/decimal_json.h"
#include "core/billing/provider_usage.h"
#include "core/engine/base/error.h"

namespace pendrel::ProviderUsage {
namespace {

// The project's printer writes exact decimals as marker objects, so the
// stored texts are put together from DecimalJSON's pieces.
using DecimalJSON::amounts;
using DecimalJSON::array;
using DecimalJSON::member;
using DecimalJSON::quoted;

std::string metrics(const Metrics& value) {
  return DecimalJSON::object({member("spend", amounts(value.spend)), member("quantities", amounts(value.quantities)),
                              member("hasUnpricedUsage", value.hasUnpricedUsage ? "true" : "false")});
}

std::string record(const Record& value) {
  std::vector<std::string> items{member("day", quoted(value.day))};
  if (value.keyID) items.push_back(member("keyID", quoted(*value.keyID)));
  items.push_back(member("model", quoted(value.model)));
  items.push_back(member("metrics", metrics(value.metrics)));
  return DecimalJSON::object(items);
}

// --- Reading: every problem names the path of the field.

[[noreturn]] void fail(const std::string& path, std::string_view problem) {
  throw EngineError::invalid(path + " " + std::string(problem));
}

std::string field(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

const JSON::Object& object(const JSON& value, const std::string& path) {
  const JSON::Object* pairs = value.pairs();
  if (!pairs || value.decimalText()) fail(path.empty() ? "The stored value" : path, "must be an object");
  return *pairs;
}

const JSON::Array& list(const JSON& value, const std::string& path) {
  if (!value.arrayValue()) fail(path, "must be a list");
  return *value.arrayValue();
}

// A member that is there and not null; nothing otherwise.
const JSON* find(const JSON::Object& pairs, std::string_view key) {
  for (const auto& [name, value] : pairs) {
    if (name == key) return value.isNull() ? nullptr : &value;
  }
  return nullptr;
}

const JSON& required(const JSON::Object& pairs, std::string_view key, const std::string& path) {
  const JSON* value = find(pairs, key);
  if (!value) fail(field(path, key), "is missing");
  return *value;
}

std::string text(const JSON& value, const std::string& path) {
  const std::string* string = value.string();
  if (!string) fail(path, "must be a string");
  return *string;
}

std::optional<std::string> optionalText(const JSON::Object& pairs, std::string_view key, const std::string& path) {
  const JSON* value = find(pairs, key);
  return value ? std::optional(text(*value, field(path, key))) : std::nullopt;
}

PyDecimal decimal(const JSON& value, const std::string& path) {
  std::optional<PyDecimal> number;
  if (const auto written = value.decimalText()) {
    number = PyDecimal::fromText(*written);
  } else if (value.kind() == JSON::Kind::integer || value.kind() == JSON::Kind::real) {
    number = PyDecimal::fromJSON(value);
  }
  if (!number) fail(path, "must be a number");
  return *number;
}

Decimals decimalMap(const JSON& value, const std::string& path) {
  Decimals amounts;
  for (const auto& [label, amount] : object(value, path)) {
    amounts.insert_or_assign(label, decimal(amount, path + "[" + quoted(label) + "]"));
  }
  return amounts;
}

Metrics metricsFrom(const JSON& value, const std::string& path) {
  const JSON::Object& pairs = object(value, path);
  Metrics result;
  result.spend = decimalMap(required(pairs, "spend", path), field(path, "spend"));
  result.quantities = decimalMap(required(pairs, "quantities", path), field(path, "quantities"));
  const auto flag = required(pairs, "hasUnpricedUsage", path).boolValue();
  if (!flag) fail(field(path, "hasUnpricedUsage"), "must be true or false");
  result.hasUnpricedUsage = *flag;
  return result;
}

Record recordFrom(const JSON& value, const std::string& path) {
  const JSON::Object& pairs = object(value, path);
  Record result;
  result.day = text(required(pairs, "day", path), field(path, "day"));
  result.keyID = optionalText(pairs, "keyID", path);
  result.model = text(required(pairs, "model", path), field(path, "model"));
  result.metrics = metricsFrom(required(pairs, "metrics", path), field(path, "metrics"));
  return result;
}

double seconds(const JSON& value, const std::string& path) {
  if (const auto written = value.decimalText()) {
    double number = 0;
    const auto [end, error] = std::from_chars(written->data(), written->data() + written->size(), number);
    if (error == std::errc() && end == written->data() + written->size()) return number;
  } else if (const auto number = value.doubleValue(); number && value.kind() != JSON::Kind::boolean) {
    return *number;
  }
  fail(path, "must be a number");
}

}  // namespace

std::string storedText(const Cache& cache) {
  std::vector<std::string> records;
  for (const Record& value : cache.records) records.push_back(record(value));
  std::vector<std::string> keys;
  for (const Key& key : cache.keys) {
    keys.push_back(DecimalJSON::object({member("id", quoted(key.id)), member("name", quoted(key.name))}));
  }
  std::vector<std::string> items{member("start", quoted(cache.start)), member("end", quoted(cache.end)),
                                 member("fetchedAt", JSON::pythonFloat(cache.fetchedAt)),
                                 member("records", array(records)), member("keys", array(keys))};
  if (cache.balance) items.push_back(member("balance", amounts(*cache.balance)));
  return DecimalJSON::object(items);
}

std::string storedText(const Routes& routes) {
  std::vector<std::string> items;
  for (const auto& [keyID, attribution] : routes) {
    std::vector<std::string> fields{member("project", quoted(attribution.project))};
    if (attribution.alias) fields.push_back(member("alias", quoted(*attribution.alias)));
    items.push_back(member(keyID, DecimalJSON::object(fields)));
  }
  return DecimalJSON::object(items);
}

Cache decodeCache(std::string_view written) {
  const JSON document = JSON::parse(written, true);
  const JSON::Object& pairs = object(document, "");
  Cache cache;
  cache.start = text(required(pairs, "start", ""), "start");
  cache.end = text(required(pairs, "end", ""), "end");
  cache.fetchedAt = seconds(required(pairs, "fetchedAt", ""), "fetchedAt");
  const JSON::Array& records = list(required(pairs, "records", ""), "records");
  for (std::size_t i = 0; i < records.size(); ++i) {
    cache.records.push_back(recordFrom(records[i], "records[" + std::to_string(i) + "]"));
  }
  const JSON::Array& keys = list(required(pairs, "keys", ""), "keys");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string path = "keys[" + std::to_string(i) + "]";
    const JSON::Object& key = object(keys[i], path);
    cache.keys.push_back({text(required(key, "id", path), field(path, "id")),
                          text(required(key, "name", path), field(path, "name"))});
  }
  if (const JSON* balance = find(pairs, "balance")) cache.balance = decimalMap(*balance, "balance");
  return cache;
}

Routes decodeRoutes(std::string_view written) {
  const JSON document = JSON::parse(written, true);
  Routes routes;
  for (const auto& [keyID, value] : object(document, "")) {
    const std::string path = quoted(keyID);
    const JSON::Object& pairs = object(value, path);
    routes.insert_or_assign(keyID, Attribution{text(required(pairs, "project", path),
                                                                   field(path, "project")),
                                               optionalText(pairs, "alias", path)});
  }
  return routes;
}

}  // namespace pendrel::ProviderUsage
