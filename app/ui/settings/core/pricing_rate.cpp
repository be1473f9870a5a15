// The exchange rate as typed, read and saved.
#include "app/ui/settings/core/pricing_rate.h"

#include <cctype>
#include <cstdlib>
#include <locale.h>

#include "core/engine/base/text.h"

namespace pendrel::PricingRate {

bool shown(std::string_view currency) { return currency != "USD"; }

std::string stored(const BillingTermsListing* listing) {
  return listing && listing->usdExchangeRate ? *listing->usdExchangeRate : std::string();
}

std::string entered(std::string_view fieldText) {
  std::string out = pythonStripped(fieldText);
  for (char& c : out) {
    if (c == ',') c = '.';
  }
  return out;
}

bool positiveNumber(const std::string& text) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
  // The C locale whatever the process's, so "0,5" never reads as a half.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  const locale_t previous = uselocale(c);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  uselocale(previous);
  return end == text.c_str() + text.size() && value > 0;
}

bool canSave(bool busy, const std::string& entered, const std::string& stored) {
  if (busy || entered == stored) return false;
  return entered.empty() || positiveNumber(entered);
}

}  // namespace pendrel::PricingRate
