// The token price list: which models a search shows, and each row's texts.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/billing_records.h"

namespace pendrel {

class DateTexts;

namespace unicode {
class SearchText;
}

// The models of one snapshot made ready for any number of searches. A model
// is shown when the search is empty, or its identifier or its provider's
// display name contains the search, as typed (not trimmed), case ignored,
// under the root locale; the provider's identifier itself is not searched.
class ModelSearch {
 public:
  explicit ModelSearch(const std::vector<ModelPrice>& models);
  ~ModelSearch();
  ModelSearch(ModelSearch&&) noexcept;
  ModelSearch& operator=(ModelSearch&&) noexcept;

  // The positions of the shown models, in order.
  std::vector<std::size_t> shown(std::string_view search) const;

 private:
  std::vector<unicode::SearchText> models_;
  // Providers are few: each display name is searched once per search.
  std::vector<unicode::SearchText> providerNames_;
  std::vector<std::size_t> providerOf_;
};

namespace TokenPriceTexts {

// The display name of the provider, then the catalogue model or "No catalog match".
std::string detail(const ModelPrice& price);
// "Set manual rate…" without manual prices, else "Edit manual rate…".
std::string button(const ModelPrice& price);
std::string accessibleName(const ModelPrice& price);
// What the list is priced by, naming the unit of manual rates.
std::string explanation(std::string_view currency);
// "Catalog updated " and the instant (seconds since 1970) as an abbreviated date and a short time.
std::string catalogUpdated(double fetchedAt, const DateTexts& dates);

}  // namespace TokenPriceTexts

}  // namespace pendrel
