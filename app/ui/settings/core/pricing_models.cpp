// Searching the token price list and the texts of its rows.
#include "app/ui/settings/core/pricing_models.h"

#include <algorithm>
#include <optional>

#include "app/model/core/display_format.h"
#include "app/ui/kit/core/date_texts.h"
#include "core/platform/collation.h"

namespace pendrel {

namespace {

// Case ignored, accents not.
const unicode::Collator& searchCollator() {
  static const unicode::Collator collator(unicode::Collator::Strength::secondary);
  return collator;
}

}  // namespace

ModelSearch::ModelSearch(const std::vector<ModelPrice>& models) {
  models_.reserve(models.size());
  providerOf_.reserve(models.size());
  std::vector<std::string> providers;
  for (const ModelPrice& price : models) {
    models_.emplace_back(price.model);
    auto known = std::find(providers.begin(), providers.end(), price.provider);
    if (known == providers.end()) {
      providers.push_back(price.provider);
      providerNames_.emplace_back(providerName(price.provider));
      known = providers.end() - 1;
    }
    providerOf_.push_back(static_cast<std::size_t>(known - providers.begin()));
  }
}

ModelSearch::~ModelSearch() = default;
ModelSearch::ModelSearch(ModelSearch&&) noexcept = default;
ModelSearch& ModelSearch::operator=(ModelSearch&&) noexcept = default;

std::vector<std::size_t> ModelSearch::shown(std::string_view search) const {
  std::vector<std::size_t> out;
  out.reserve(models_.size());
  if (search.empty()) {
    for (std::size_t i = 0; i < models_.size(); ++i) out.push_back(i);
    return out;
  }
  unicode::TextSearch finder(searchCollator(), search);
  std::vector<bool> providerFound;
  providerFound.reserve(providerNames_.size());
  for (const unicode::SearchText& name : providerNames_) providerFound.push_back(finder.find(name).has_value());
  for (std::size_t i = 0; i < models_.size(); ++i) {
    if (providerFound[providerOf_[i]] || finder.find(models_[i])) out.push_back(i);
  }
  return out;
}

namespace TokenPriceTexts {

std::string detail(const ModelPrice& price) {
  return providerName(price.provider) + " \u00B7 " + price.openrouterModel.value_or("No catalog match");
}

std::string button(const ModelPrice& price) {
  return price.prices ? "Edit manual rate\u2026" : "Set manual rate\u2026";
}

std::string accessibleName(const ModelPrice& price) { return "Edit manual token rate for " + price.model; }

std::string explanation(std::string_view currency) {
  return "API equivalent uses OpenRouter\u2019s public USD catalog. Quillfen downloads it without sending your model "
         "usage. Manual rates are in " +
         std::string(currency) + " per million tokens.";
}

std::string catalogUpdated(double fetchedAt, const DateTexts& dates) {
  return "Catalog updated " + dates.abbreviatedDateTime(fetchedAt * 1000);
}

}  // namespace TokenPriceTexts

}  // namespace pendrel
