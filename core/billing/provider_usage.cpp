// Provider usage: the provider table, and reading, routing, replacing and clearing the stored usage of a provider.
#include "core/billing/provider_usage.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "core/billing/stored_setting.h"
#include "core/engine/base/error.h"
#include "core/engine/base/text.h"
#include "core/engine/ledger/entry.h"
#include "core/engine/ledger/settings.h"
#include "core/engine/ledger/store.h"

namespace pendrel {
namespace {

struct ProviderFacts {
  std::string_view rawValue;
  std::string_view name;
  bool supportsProjects;
};

constexpr std::array<ProviderFacts, 5> facts = {{
    {"openrouter", "OpenRouter", true},
    {"fal", "fal", true},
    {"higgsfield", "Higgsfield", true},
    {"replicate", "Replicate", false},
    {"ollama", "Ollama Cloud", false},
}};

const ProviderFacts& factsOf(AIProvider provider) { return facts[static_cast<std::size_t>(provider)]; }

}  // namespace

std::string_view rawValue(AIProvider provider) { return factsOf(provider).rawValue; }
std::string_view name(AIProvider provider) { return factsOf(provider).name; }
bool supportsProjects(AIProvider provider) { return factsOf(provider).supportsProjects; }

std::optional<AIProvider> parseProvider(std::string_view text) {
  for (AIProvider provider : allProviders) {
    if (rawValue(provider) == text) return provider;
  }
  return std::nullopt;
}

namespace ProviderUsage {

void Metrics::add(const Metrics& other) {
  const auto addAll = [](Decimals& mine, const Decimals& theirs) {
    for (const auto& [label, amount] : theirs) {
      auto [slot, inserted] = mine.try_emplace(label, amount);
      if (!inserted) slot->second += amount;
    }
  };
  addAll(spend, other.spend);
  addAll(quantities, other.quantities);
  hasUnpricedUsage = hasUnpricedUsage || other.hasUnpricedUsage;
}

std::string cacheSetting(AIProvider provider) { return "provider_usage_" + std::string(rawValue(provider)); }
std::string routesSetting(AIProvider provider) { return "provider_key_projects_" + std::string(rawValue(provider)); }

std::shared_ptr<const Cache> cached(Database& db, AIProvider provider) {
  const std::string key = cacheSetting(provider);
  const auto text = Store::setting(db, key);
  if (!text) return nullptr;
  // Decoding is most of what reading a cache costs (thousands of records),
  // and its text changes only with a sync: the last text decoded for each
  // setting is kept with its cache, which is shared and never changed.
  static std::mutex lock;
  static std::map<std::string, std::pair<std::string, std::shared_ptr<const Cache>>> decoded;
  {
    const std::lock_guard guard(lock);
    if (const auto known = decoded.find(key); known != decoded.end() && known->second.first == *text) {
      return known->second.second;
    }
  }
  auto cache = std::make_shared<const Cache>(Billing::decodedSetting(key, *text, decodeCache));
  const std::lock_guard guard(lock);
  decoded.insert_or_assign(key, std::pair(*text, cache));
  return cache;
}

Routes routes(Database& db, AIProvider provider) {
  return Billing::storedSetting(db, routesSetting(provider), decodeRoutes).value_or(Routes{});
}

void assign(Database& db, AIProvider provider, std::string_view keyID, const std::optional<std::string>& project,
            const std::optional<std::string>& alias) {
  const EngineError unsynced = EngineError::invalid("Choose a key from the synced provider account.");
  if (!supportsProjects(provider)) throw unsynced;
  const auto cache = cached(db, provider);
  if (!cache) throw unsynced;
  if (std::none_of(cache->keys.begin(), cache->keys.end(), [&](const Key& key) { return key.id == keyID; })) {
    throw unsynced;
  }
  if (project) Store::project(db, *project);
  db.transaction(true, [&] {
    Routes map = routes(db, provider);
    if (project) {
      std::optional<std::string> trimmed = alias ? std::optional(pythonStripped(*alias)) : std::nullopt;
      map.insert_or_assign(std::string(keyID), Attribution{*project, nonEmpty(trimmed)});
    } else {
      map.erase(std::string(keyID));
    }
    Store::setSetting(db, routesSetting(provider), storedText(map));
  });
}

void replace(Database& db, AIProvider provider, const Cache& cache) {
  Store::setSetting(db, cacheSetting(provider), storedText(cache));
}

void clear(Database& db, AIProvider provider) {
  db.execute("DELETE FROM settings WHERE key = ? OR key = ?", {cacheSetting(provider), routesSetting(provider)});
}

}  // namespace ProviderUsage
}  // namespace pendrel
