// Prices: reading OpenRouter's model list into the stored catalogue.
#include "core/services/prices.h"

#include <algorithm>
#include <vector>

#include "core/engine/base/error.h"
#include "core/engine/base/json_repr.h"
#include "core/engine/base/ordered.h"
#include "core/engine/external/http.h"
#include "core/engine/ledger/settings.h"
#include "core/platform/unicode.h"

namespace pendrel::Prices {
namespace {

constexpr std::size_t input = 0;
constexpr std::size_t oneHour = 3;
constexpr std::size_t output = 4;
// A catalogue older than this many seconds is stale.
constexpr std::int64_t freshSeconds = 86399;

EngineError failure(const std::string& detail) {
  return EngineError::invalid("Could not refresh OpenRouter prices: " + detail);
}

// The one-hour write price from the input price, when the namespace has a multiplier.
void fillOneHour(RateList& list, const std::optional<PyDecimal>& multiplier) {
  if (list[oneHour] || !multiplier || !list[input]) return;
  if (const std::optional<PyDecimal> price = PyDecimal::fromText(*list[input])) {
    list[oneHour] = (*price * *multiplier).description();
  }
}

bool isModelID(std::string_view id) {
  static const unicode::Regex pattern = unicode::Regex::fixed("[a-z0-9][a-z0-9._-]*/[a-z0-9][a-z0-9._:-]*");
  return pattern.matchesWhole(id);
}

// The response's "data" array, with the detail of a Python lookup failure otherwise.
const JSON::Array& dataOf(const JSON& body) {
  if (body.arrayValue()) throw failure("list indices must be integers or slices, not str");
  const JSON::Object* members = body.pairs();
  if (!members) throw failure("'" + std::string(pythonTypeName(body)) + "' object is not subscriptable");
  const auto data = std::find_if(members->begin(), members->end(), [](const auto& pair) { return pair.first == "data"; });
  if (data == members->end()) throw failure(reprText(JSON("data")));
  if (!data->second.arrayValue()) throw failure("Invalid catalog");
  return *data->second.arrayValue();
}

std::string fetch() {
  try {
    return HTTP::send(std::string(url), "GET", {{"Accept", "application/json"}}, std::nullopt, 8, limit, true).body;
  } catch (const HTTP::Failure& error) {
    throw failure(error.kind() == HTTP::Failure::Kind::tooLarge ? "Catalog exceeds the size limit" : error.pythonText());
  }
}

JSON parsed(const std::string& body) {
  try {
    return JSON::parse(body);
  } catch (const EngineError& error) {
    throw failure(error.message());
  }
}

}  // namespace

std::optional<PyDecimal> oneHourWrite(std::string_view providerNamespace) {
  if (providerNamespace == "anthropic") return PyDecimal(2);
  return std::nullopt;
}

std::optional<std::string> rate(const JSON& value) {
  std::string text;
  switch (value.kind()) {
    case JSON::Kind::integer: text = std::to_string(*value.intValue()); break;
    case JSON::Kind::real: text = JSON::pythonFloat(*value.doubleValue()); break;
    case JSON::Kind::string: text = *value.string(); break;
    default: return std::nullopt;
  }
  const std::optional<PyDecimal> price = PyDecimal::fromText(text);
  if (!price || *price < PyDecimal::zero() || *price > PyDecimal(100)) return std::nullopt;
  return price->description();
}

RateList rates(const JSON& pricing) {
  RateList list;
  for (std::size_t i = 0; i < rateFields.size(); ++i) list[i] = rate(pricing[rateFields[i].second]);
  return list;
}

JSON ratesJSON(const RateList& list) {
  JSON::Object members;
  for (std::size_t i = 0; i < rateFields.size(); ++i) {
    members.emplace_back(std::string(rateFields[i].first), JSON::optional(list[i]));
  }
  return JSON(std::move(members));
}

JSON tiers(const JSON& overrides, const RateList& base, const std::optional<PyDecimal>& multiplier) {
  std::vector<std::pair<std::int64_t, JSON>> kept;
  if (const JSON::Array* elements = overrides.arrayValue()) {
    for (const JSON& element : *elements) {
      const JSON& threshold = element["min_prompt_tokens"];
      if (threshold.kind() != JSON::Kind::integer || *threshold.intValue() <= 0) continue;
      RateList list = rates(element);
      if (std::none_of(list.begin(), list.end(), [](const auto& price) { return price.has_value(); })) continue;
      fillOneHour(list, multiplier);
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) list[i] = base[i];
      }
      const std::int64_t tokens = *threshold.intValue();
      kept.emplace_back(tokens, JSON::object({{"min_prompt_tokens", tokens}, {"rates", ratesJSON(list)}}));
    }
  }
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  JSON::Array result;
  for (auto& [tokens, tier] : kept) result.push_back(std::move(tier));
  return JSON(std::move(result));
}

JSON refresh(Database& db, bool ifStale, std::int64_t now) {
  if (ifStale) {
    const JSON stored = JSON::parse(Store::setting(db, cacheKey, R"({"models": {}})"));
    const std::int64_t fetchedAt = stored["fetched_at"].intValue().value_or(0);
    std::int64_t age = 0;
    if (!__builtin_sub_overflow(now, fetchedAt, &age) && age >= 0 && age <= freshSeconds) {
      const JSON::Object* models = stored["models"].pairs();
      return JSON::object({{"models", static_cast<std::int64_t>(models ? models->size() : 0)},
                           {"fetched_at", stored["fetched_at"]},
                           {"refreshed", false}});
    }
  }

  const JSON body = parsed(fetch());
  JSON::Object models;
  for (const JSON& element : dataOf(body)) {
    const std::string* id = element["id"].string();
    const JSON& pricing = element["pricing"];
    if (!element.pairs() || !id || !isModelID(*id) || !pricing.pairs()) continue;
    RateList list = rates(pricing);
    if (!list[input] || !list[output]) continue;
    const std::optional<PyDecimal> multiplier = oneHourWrite(std::string_view(*id).substr(0, id->find('/')));
    fillOneHour(list, multiplier);
    JSON model = JSON::object({{"rates", ratesJSON(list)},
                               {"canonical", JSON::optional(element["canonical_slug"].stringValue())},
                               {"tiers", tiers(pricing["overrides"], list, multiplier)}});
    upsert(models, *id, std::move(model));
  }
  if (models.empty()) throw failure("No token rates found");

  const auto count = static_cast<std::int64_t>(models.size());
  const JSON catalogue = JSON::object({{"fetched_at", now}, {"models", JSON(std::move(models))}});
  Store::setSetting(db, cacheKey, catalogue.pythonText(std::nullopt, true));
  return JSON::object({{"models", count}, {"fetched_at", now}, {"refreshed", true}});
}

}  // namespace pendrel::Prices
