// Catalog pricing: the model that served an entry, service-tier factors, and an entry's cost in US dollars.
#include <algorithm>

#include "core/engine/catalog.h"

namespace pendrel {

std::optional<std::string> Catalog::servedModel(const std::optional<std::string>& model,
                                                std::optional<std::int64_t> at) {
  if (!model) return std::nullopt;
  if (!at || *at == 0) return model;
  if (*model == autoReview) return *at < autoReviewSwitch ? "gpt-5.4" : "gpt-5.6-luna";
  if (*model == "kimi-for-coding") return *at < kimiK26Switch ? "moonshotai/kimi-k2.5" : "moonshotai/kimi-k2.6";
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

}  // namespace pendrel
