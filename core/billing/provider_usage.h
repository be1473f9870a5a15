// Provider usage: the five AI usage providers, the records of fetched usage, and their cache and key routes in the ledger.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/decimal.h"
#include "core/engine/base/json.h"
#include "core/engine/ledger/database.h"

namespace pendrel {

// The usage providers, in the order reports visit them.
enum class AIProvider { openrouter, fal, higgsfield, replicate, ollama };

inline constexpr std::array<AIProvider, 5> allProviders = {AIProvider::openrouter, AIProvider::fal,
                                                           AIProvider::higgsfield, AIProvider::replicate,
                                                           AIProvider::ollama};

// "openrouter", "fal", "higgsfield", "replicate", "ollama": the settings-key
// suffix and the JSON form.
std::string_view rawValue(AIProvider provider);
// "OpenRouter", "fal", "Higgsfield", "Replicate", "Ollama Cloud".
std::string_view name(AIProvider provider);
// The provider of exactly one raw value (case-sensitive), else nothing.
std::optional<AIProvider> parseProvider(std::string_view text);
// Only the keys of OpenRouter, fal and Higgsfield can be routed to projects.
bool supportsProjects(AIProvider provider);

// Fetched usage as the ledger keeps it: one cache of the last complete
// fetch and one map of key routes per provider, in the settings table.
// Amounts are exact decimals, stored as bare JSON numbers that read back
// digit for digit.
namespace ProviderUsage {

// Amounts by currency code, unit label or balance label, in code-point order.
using Decimals = std::map<std::string, PyDecimal, std::less<>>;

// A key of the user's provider account; its id is its identity everywhere.
struct Key {
  std::string id;
  std::string name;
};

// Where a key's usage is booked: a project name as given, and a name that
// replaces the key's own in reports.
struct Attribution {
  std::string project;
  std::optional<std::string> alias;
};

struct Metrics {
  Decimals spend;
  Decimals quantities;
  // Usage the provider reported without a price.
  bool hasUnpricedUsage = false;

  // Adds the other's amounts per currency and unit; the flag stays set once either has it.
  void add(const Metrics& other);
};

// One model's usage on one day, under a key when the provider says which.
struct Record {
  std::string day;
  std::optional<std::string> keyID;
  std::string model;
  Metrics metrics;
};

// One complete fetch: the window [start, end) in days, when it was fetched
// (Unix seconds), the records in fetch order, the account's keys and its balance.
struct Cache {
  std::string start;
  std::string end;
  double fetchedAt = 0;
  std::vector<Record> records;
  std::vector<Key> keys;
  std::optional<Decimals> balance;
};

// Key id → attribution.
using Routes = std::map<std::string, Attribution, std::less<>>;

// "provider_usage_<raw value>" and "provider_key_projects_<raw value>".
std::string cacheSetting(AIProvider provider);
std::string routesSetting(AIProvider provider);

// The stored cache, or null when the provider has none. Stored text that
// is not a cache throws EngineError::invalid naming the setting.
std::shared_ptr<const Cache> cached(Database& db, AIProvider provider);
// The stored routes; empty without a setting. Bad stored text throws as cached does.
Routes routes(Database& db, AIProvider provider);
// Routes a key of the last fetch to an existing project (the alias trimmed,
// a blank one dropped), or removes its route without a project; the whole
// map is rewritten in one immediate transaction that joins an open one.
// Throws EngineError::invalid "Choose a key from the synced provider
// account." for a provider without projects, no cache or an unknown key, and
// the not-found error of an unknown project; nothing is written then.
void assign(Database& db, AIProvider provider, std::string_view keyID, const std::optional<std::string>& project,
            const std::optional<std::string>& alias);
// Stores the cache in place of the earlier one; the routes stay.
void replace(Database& db, AIProvider provider, const Cache& cache);
// Forgets the cache and the routes in one statement.
void clear(Database& db, AIProvider provider);

// The provider usage section of the days [start, end): one account per
// provider with a cache, in provider order, or nothing when there is none.
// With a project or client filter only the keys routed to a project of that
// name or client count, and only providers with such keys appear, without
// balance. Every object's keys are in ascending order; amounts are numbers.
// Throws the ledger's errors and those of bad stored data.
std::optional<JSON> report(Database& db, std::string_view start, std::string_view end,
                           const std::optional<std::string>& project, const std::optional<std::string>& client);

// The stored JSON texts: compact, camel-case keys, absent optionals left
// out, decimals as plain numbers.
std::string storedText(const Cache& cache);
std::string storedText(const Routes& routes);
// The records of stored texts; throws EngineError::invalid with the path of
// the first field that is missing or of the wrong type, or the parser's
// message for text that is not JSON.
Cache decodeCache(std::string_view text);
Routes decodeRoutes(std::string_view text);

}  // namespace ProviderUsage
}  // namespace pendrel
