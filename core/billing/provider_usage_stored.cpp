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

// --- Reading: every problem names the path of the field. The path is
// spelled out only for a problem: a cache holds thousands of records.

// A field's place: a key under its parent ("records[0].day"), an element
// ("records[0]"), a label (`balance["USD"]`) or, at the top, a key written
// quoted (`"k1"`). The parent outlives it on the stack.
class Path {
 public:
  Path() = default;
  Path member(std::string_view key) const { return {this, Kind::member, key, 0}; }
  Path element(std::size_t index) const { return {this, Kind::element, {}, index}; }
  Path label(std::string_view label) const { return {this, Kind::label, label, 0}; }
  Path quotedKey(std::string_view key) const { return {this, Kind::quotedKey, key, 0}; }

  std::string text() const {
    if (!parent_) return "";
    std::string written = parent_->text();
    switch (kind_) {
      case Kind::member: return written.empty() ? std::string(key_) : written.append(".").append(key_);
      case Kind::element: return written.append("[").append(std::to_string(index_)).append("]");
      case Kind::label: return written.append("[").append(quoted(key_)).append("]");
      case Kind::quotedKey: return written.append(quoted(key_));
    }
    return written;
  }

 private:
  enum class Kind { member, element, label, quotedKey };
  Path(const Path* parent, Kind kind, std::string_view key, std::size_t index)
      : parent_(parent), kind_(kind), key_(key), index_(index) {}

  const Path* parent_ = nullptr;
  Kind kind_ = Kind::member;
  std::string_view key_;
  std::size_t index_ = 0;
};

[[noreturn]] void fail(const Path& path, std::string_view problem) {
  throw EngineError::invalid(path.text() + " " + std::string(problem));
}

const JSON::Object& object(const JSON& value, const Path& path) {
  const JSON::Object* pairs = value.pairs();
  if (!pairs || value.decimalText()) {
    const std::string place = path.text();
    throw EngineError::invalid((place.empty() ? "The stored value" : place) + " must be an object");
  }
  return *pairs;
}

const JSON::Array& list(const JSON& value, const Path& path) {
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

const JSON& required(const JSON::Object& pairs, std::string_view key, const Path& path) {
  const JSON* value = find(pairs, key);
  if (!value) fail(path.member(key), "is missing");
  return *value;
}

std::string text(const JSON& value, const Path& path) {
  const std::string* string = value.string();
  if (!string) fail(path, "must be a string");
  return *string;
}

// The text of a required member.
std::string textMember(const JSON::Object& pairs, std::string_view key, const Path& path) {
  return text(required(pairs, key, path), path.member(key));
}

std::optional<std::string> optionalText(const JSON::Object& pairs, std::string_view key, const Path& path) {
  const JSON* value = find(pairs, key);
  return value ? std::optional(text(*value, path.member(key))) : std::nullopt;
}

PyDecimal decimal(const JSON& value, const Path& path) {
  std::optional<PyDecimal> number;
  if (const auto written = value.decimalText()) {
    number = PyDecimal::fromText(*written);
  } else if (value.kind() == JSON::Kind::integer || value.kind() == JSON::Kind::real) {
    number = PyDecimal::fromJSON(value);
  }
  if (!number) fail(path, "must be a number");
  return *std::move(number);
}

Decimals decimalMap(const JSON& value, const Path& path) {
  Decimals amounts;
  for (const auto& [label, amount] : object(value, path)) {
    amounts.insert_or_assign(label, decimal(amount, path.label(label)));
  }
  return amounts;
}

Metrics metricsFrom(const JSON& value, const Path& path) {
  const JSON::Object& pairs = object(value, path);
  Metrics result;
  result.spend = decimalMap(required(pairs, "spend", path), path.member("spend"));
  result.quantities = decimalMap(required(pairs, "quantities", path), path.member("quantities"));
  const auto flag = required(pairs, "hasUnpricedUsage", path).boolValue();
  if (!flag) fail(path.member("hasUnpricedUsage"), "must be true or false");
  result.hasUnpricedUsage = *flag;
  return result;
}

Record recordFrom(const JSON& value, const Path& path) {
  const JSON::Object& pairs = object(value, path);
  Record result;
  result.day = textMember(pairs, "day", path);
  result.keyID = optionalText(pairs, "keyID", path);
  result.model = textMember(pairs, "model", path);
  result.metrics = metricsFrom(required(pairs, "metrics", path), path.member("metrics"));
  return result;
}

double seconds(const JSON& value, const Path& path) {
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
  const Path top;
  const JSON::Object& pairs = object(document, top);
  Cache cache;
  cache.start = textMember(pairs, "start", top);
  cache.end = textMember(pairs, "end", top);
  cache.fetchedAt = seconds(required(pairs, "fetchedAt", top), top.member("fetchedAt"));
  const Path recordsPath = top.member("records");
  const JSON::Array& records = list(required(pairs, "records", top), recordsPath);
  cache.records.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) cache.records.push_back(recordFrom(records[i], recordsPath.element(i)));
  const Path keysPath = top.member("keys");
  const JSON::Array& keys = list(required(pairs, "keys", top), keysPath);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Path path = keysPath.element(i);
    const JSON::Object& key = object(keys[i], path);
    cache.keys.push_back({textMember(key, "id", path), textMember(key, "name", path)});
  }
  if (const JSON* balance = find(pairs, "balance")) cache.balance = decimalMap(*balance, top.member("balance"));
  return cache;
}

Routes decodeRoutes(std::string_view written) {
  const JSON document = JSON::parse(written, true);
  const Path top;
  Routes routes;
  for (const auto& [keyID, value] : object(document, top)) {
    const Path path = top.quotedKey(keyID);
    const JSON::Object& pairs = object(value, path);
    routes.insert_or_assign(keyID, Attribution{textMember(pairs, "project", path), optionalText(pairs, "alias", path)});
  }
  return routes;
}

}  // namespace pendrel::ProviderUsage
