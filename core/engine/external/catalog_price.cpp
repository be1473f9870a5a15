// Catalog pricing: the model that served an entry, service-tier factors, and an entry's cost in US dollars.
#include <algorithm>
#include <array>

#include "core/engine/external/catalog.h"
#include "core/engine/external/catalog_cost.h"
#include "core/engine/ledger/entry.h"

namespace pendrel {

std::optional<std::string> Catalog::servedModel(const std::optional<std::string>& model,
                                                std::optional<std::int64_t> at) {
  if (!model) return std::nullopt;
  if (!at || *at == 0) return model;
  return std::string(served(*model, *at));
}

std::string_view Catalog::served(std::string_view model, std::int64_t at) {
  if (model == autoReview) return at < autoReviewSwitch ? "gpt-5.4" : "gpt-5.6-luna";
  if (model == "kimi-for-coding") return at < kimiK26Switch ? "moonshotai/kimi-k2.5" : "moonshotai/kimi-k2.6";
  return model;
}

PyDecimal Catalog::tierMultiplier(const std::optional<std::string>& tier, std::string_view id) {
  const std::string_view key = !tier ? "" : *tier == "priority" ? "fast" : std::string_view(*tier);
  const auto found = tierMultipliers().find(key);
  if (found == tierMultipliers().end()) return PyDecimal::one();
  const TierMultipliers& multipliers = found->second;

  const std::size_t slash = id.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? id : id.substr(slash + 1);
  std::string stripped(name);
  if (const std::optional<unicode::RegexMatch> suffix = dateSuffix().firstMatch(stripped)) {
    stripped.erase(suffix->begin, suffix->end - suffix->begin);
  }
  for (const std::string_view candidate : {name, std::string_view(stripped)}) {
    if (const auto exact = multipliers.exact.find(candidate); exact != multipliers.exact.end()) return exact->second;
  }
  // Versions are compared with dashes, so claude-opus-4.6 takes the claude-opus-4-6 row.
  std::replace(stripped.begin(), stripped.end(), '.', '-');
  for (const auto& [prefix, multiplier] : multipliers.prefixes) {
    if (stripped.starts_with(prefix)) return multiplier;
  }
  return PyDecimal::one();
}

std::optional<PyDecimal> Catalog::estimate(const Entry& entry) const {
  // As model(provider, servedModel(model, at)) gives it, without copying the texts.
  if (!entry.model || entry.model->empty()) return std::nullopt;
  const std::string_view name = entry.at == 0 ? std::string_view(*entry.model) : served(*entry.model, entry.at);
  const std::optional<std::string>& id =
      modelOf(entry.provider ? std::optional<std::string_view>(*entry.provider) : std::nullopt, name);
  if (!id) return std::nullopt;
  const Rates& rates = ratesFor(*id, entry.promptTokens);

  const std::int64_t writes = entry.cacheWrite.value_or(0);
  const std::int64_t hourWrites = std::min(entry.cacheWrite1h.value_or(0), writes);
  // Without a one-hour price, one-hour writes cost what ordinary writes cost.
  const bool hourPriced = hourWrites <= 0 || rates.contains("cache_write_1h");
  const std::pair<std::string_view, std::int64_t> lines[] = {
      {"input", entry.input.value_or(0)},
      {"cached", entry.cached.value_or(0)},
      {"output", entry.output.value_or(0)},
      {"cache_write", hourPriced ? writes - hourWrites : writes},
      {"cache_write_1h", hourPriced ? hourWrites : 0},
  };

  std::array<CatalogCost::Charge, std::size(lines)> charges;
  std::size_t charged = 0;
  for (const auto& [meter, count] : lines) {
    if (count == 0) continue;
    const auto rate = rates.find(meter);
    if (rate == rates.end()) return std::nullopt;
    charges[charged++] = {count, &rate->second};
  }
  // Searches are billed per search, never scaled by the service tier.
  std::optional<CatalogCost::Charge> searches;
  if (entry.webSearches && *entry.webSearches != 0) {
    if (const auto rate = rates.find("web_search"); rate != rates.end()) searches = {{*entry.webSearches, &rate->second}};
  }
  return CatalogCost::total(std::span(charges.data(), charged), tierMultiplier(entry.tier, *id), searches);
}

std::optional<PyDecimal> Catalog::quote(const Entry& entry) const {
  if (entry.recordedUSD && !entry.recordedUSD->empty()) {
    if (std::optional<PyDecimal> recorded = PyDecimal::fromText(*entry.recordedUSD)) return recorded;
  }
  return estimate(entry);
}

}  // namespace pendrel
