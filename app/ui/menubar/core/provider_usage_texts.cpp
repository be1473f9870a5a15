// The usage texts through ICU on exact decimals: no amount passes through a binary float.
#include "app/ui/menubar/core/provider_usage_texts.h"

#include <unicode/numberformatter.h>

#include <algorithm>
#include <vector>

#include "app/model/core/currency_format.h"
#include "core/platform/unicode.h"

namespace pendrel::ProviderUsage {
namespace {

namespace number = icu::number;

constexpr std::string_view separator = " \u00B7 ";

std::string written(const PyDecimal& value, std::string_view locale, number::Precision precision) {
  const auto formatter = number::NumberFormatter::withLocale(icu::Locale(std::string(locale).c_str()))
                             .precision(precision)
                             .roundingMode(UNUM_ROUND_HALFEVEN);
  return formattedDecimal(formatter, value);
}

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

const PyDecimal& cent() {
  static const PyDecimal value = *PyDecimal::fromText("0.01");
  return value;
}

}  // namespace

bool hasValues(const Metrics& metrics) {
  return !metrics.spend.empty() || std::any_of(metrics.quantities.begin(), metrics.quantities.end(),
                                               [](const auto& entry) { return entry.second > PyDecimal::zero(); });
}

std::string costs(const Metrics& metrics, std::string_view locale) {
  std::vector<std::string> parts;
  // The map keeps the codes in ascending order.
  for (const auto& [code, amount] : metrics.spend) {
    const bool small = amount > PyDecimal::zero() && amount < cent();
    const number::Precision precision = small ? number::Precision::minMaxFraction(2, 6)
                                              : number::Precision::fixedFraction(2);
    parts.push_back(code + " " + written(amount, locale, precision));
  }
  return joined(parts);
}

std::string usage(const Metrics& metrics, std::string_view locale) {
  std::vector<std::string> parts;
  for (const auto& [unit, quantity] : metrics.quantities) {
    if (!(quantity > PyDecimal::zero())) continue;
    parts.push_back(written(quantity, locale, number::Precision::minMaxFraction(0, 3)) + " " + unicode::lowercased(unit));
  }
  return joined(parts);
}

std::string headline(const Metrics& metrics, std::string_view locale) {
  if (std::string text = costs(metrics, locale); !text.empty()) return text;
  if (std::string text = usage(metrics, locale); !text.empty()) return text;
  return "No recorded usage";
}

std::string detail(const Metrics& metrics, std::string_view locale) {
  return joined({metrics.spend.empty() ? std::string() : usage(metrics, locale),
                 metrics.hasUnpricedUsage ? "Some usage has no reported cost" : ""});
}

std::string dollars(const PyDecimal& amount, std::string_view locale) {
  return "USD " + written(amount, locale, number::Precision::fixedFraction(2));
}

}  // namespace pendrel::ProviderUsage
