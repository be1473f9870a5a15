// Catalog: reading the cached catalogue, its aliases, and finding a reported model's catalogue id and prices.
#include "core/engine/external/catalog.h"

#include <algorithm>

#include "core/engine/ledger/settings.h"

namespace pendrel {
namespace {

constexpr std::string_view emptyCatalog = R"({"models": {}})";

// Prices from a JSON object; values that are not numbers or numeric texts are skipped.
Catalog::Rates decimals(const JSON& json) {
  Catalog::Rates rates;
  if (const JSON::Object* pairs = json.pairs()) {
    for (const auto& [meter, price] : *pairs) {
      if (std::optional<PyDecimal> value = PyDecimal::fromJSON(price)) rates.insert_or_assign(meter, *std::move(value));
    }
  }
  return rates;
}

// The part of an id before its first "/", the whole id when it has none.
std::string_view namespaceOf(std::string_view id) { return id.substr(0, id.find('/')); }

template <typename Map>
const typename Map::mapped_type* lookUp(const Map& map, std::string_view key) {
  auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace

Catalog::Catalog(Database& db) {
  const JSON document = JSON::parse(Store::setting(db, "openrouter_catalog", emptyCatalog));
  fetchedAt_ = document["fetched_at"];
  static const JSON::Object noModels;
  const JSON::Object* models = document["models"].pairs();
  if (!models) models = &noModels;

  for (const auto& [id, model] : *models) {
    rates_.insert_or_assign(id, decimals(model["rates"]));
    const JSON::Array* stored = model["tiers"].arrayValue();
    if (!stored || stored->empty()) continue;
    std::vector<Tier>& tiers = tiers_[id];
    for (const JSON& tier : *stored) {
      tiers.push_back({tier["min_prompt_tokens"].intValue().value_or(0), decimals(tier["rates"])});
    }
  }
  // Filled in once here, not for every entry priced.
  for (auto& [id, rates] : rates_) fillCacheDefaults(id, rates);
  for (auto& [id, tiers] : tiers_) {
    for (Tier& tier : tiers) fillCacheDefaults(id, tier.rates);
  }

  // A name claimed by two catalogue ids is ambiguous and becomes no alias at all.
  std::map<std::string, std::vector<std::string>, std::less<>> claims;
  for (const auto& [id, model] : *models) {
    if (id.find(':') != std::string::npos) continue;
    std::vector<std::string> names = {anthropicID(id)};
    const std::optional<std::string> canonical = model["canonical"].stringValue();
    if (canonical && !canonical->empty() && modelID().search(*canonical) &&
        namespaceOf(*canonical) == namespaceOf(id)) {
      names.push_back(*canonical);
      names.push_back(anthropicID(*canonical));
    }
    for (const std::string& name : names) {
      std::vector<std::string>& ids = claims[name];
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
  }
  for (auto& [name, ids] : claims) {
    if (ids.size() == 1) aliases_.emplace(name, std::move(ids.front()));
  }
}

std::optional<std::string> Catalog::model(const std::optional<std::string>& provider,
                                          const std::optional<std::string>& reported) const {
  if (!reported || reported->empty()) return std::nullopt;
  return modelOf(provider ? std::optional<std::string_view>(*provider) : std::nullopt, *reported);
}

std::size_t Catalog::ModelKeyHash::operator()(const ModelKeyView& key) const {
  const std::size_t name = std::hash<std::string_view>()(key.name);
  return key.provider ? name * 31 + std::hash<std::string_view>()(*key.provider) : name;
}

const std::optional<std::string>& Catalog::modelOf(std::optional<std::string_view> provider,
                                                   std::string_view reported) const {
  const ModelKeyView key{provider, reported};
  {
    const std::lock_guard guard(modelMemo_->lock);
    if (const auto found = modelMemo_->ids.find(key); found != modelMemo_->ids.end()) return found->second;
  }
  const std::optional<std::string> owned = provider ? std::optional<std::string>(*provider) : std::nullopt;
  std::optional<std::string> id = resolveModel(owned, std::string(reported));
  const std::lock_guard guard(modelMemo_->lock);
  return modelMemo_->ids.try_emplace(ModelKey{owned, std::string(reported)}, std::move(id)).first->second;
}

std::optional<std::string> Catalog::resolveModel(const std::optional<std::string>& provider,
                                                 const std::string& reported) const {
  std::string name = reported;
  constexpr std::string_view routerPrefix = "openrouter/";
  if (name.starts_with(routerPrefix)) name.erase(0, routerPrefix.size());

  if (const std::size_t slash = name.find('/'); slash != std::string::npos) {
    if (const std::string* replacement = lookUp(providerNamespaces(), std::string_view(name).substr(0, slash))) {
      name = *replacement + name.substr(slash);
    }
  } else if (const std::string* space = provider ? lookUp(namespaces(), *provider) : nullptr) {
    name = *space + "/" + name;
  } else {
    const std::string lowered = unicode::lowercased(name);
    for (const auto& [pattern, space] : modelNamespaces()) {
      if (pattern.search(lowered)) {
        name = space + "/" + name;
        break;
      }
    }
  }

  if (rates_.contains(name)) return name;
  if (const std::string* target = lookUp(aliases_, name)) return *target;
  if (const std::string* target = lookUp(aliases_, anthropicID(name))) return *target;
  return std::nullopt;
}

const Catalog::Rates& Catalog::ratesFor(std::string_view id, std::optional<std::int64_t> promptTokens) const {
  static const Rates none;
  const Rates* rates = lookUp(rates_, id);
  if (promptTokens && *promptTokens != 0) {
    if (const std::vector<Tier>* tiers = lookUp(tiers_, id)) {
      for (const Tier& tier : *tiers) {
        if (tier.minimumPromptTokens <= *promptTokens) rates = &tier.rates;
      }
    }
  }
  return rates ? *rates : none;
}

void Catalog::fillCacheDefaults(std::string_view id, Rates& rates) {
  const CacheDefaults* defaults = lookUp(cacheDefaults(), namespaceOf(id));
  const PyDecimal* input = lookUp(rates, "input");
  if (!defaults || !input) return;
  const PyDecimal inputPrice = *input;
  for (const auto& [meter, multiplier] : *defaults) {
    if (!rates.contains(meter)) rates.emplace(std::string(meter), inputPrice * multiplier);
  }
}

std::string Catalog::anthropicID(std::string_view id) {
  for (std::size_t index = 0; index < anthropicPatterns().size(); ++index) {
    const std::optional<unicode::RegexMatch> match = anthropicPatterns()[index].firstMatch(id);
    if (!match) continue;
    const bool familyFirst = index == 0;
    const std::string& family = *match->groups[familyFirst ? 1 : 2];
    std::string version = *match->groups[familyFirst ? 2 : 1];
    std::replace(version.begin(), version.end(), '-', '.');
    return "anthropic/claude-" + family + "-" + version + match->groups[3].value_or("");
  }
  return std::string(id);
}

}  // namespace pendrel
