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

enum class Places { two, upToSix, upToThree };

// Making an ICU formatter costs far more than using one, and a section writes thousands of numbers: each thread
// keeps the three of the locale it wrote last.
std::string written(const PyDecimal& value, std::string_view locale, Places places) {
  thread_local std::string cachedLocale;
  thread_local std::vector<number::LocalizedNumberFormatter> cached;
  if (cached.empty() || cachedLocale != locale) {
    const auto base = number::NumberFormatter::withLocale(icu::Locale(std::string(locale).c_str()))
                          .roundingMode(UNUM_ROUND_HALFEVEN);
    cached = {base.precision(number::Precision::fixedFraction(2)),
              base.precision(number::Precision::minMaxFraction(2, 6)),
              base.precision(number::Precision::minMaxFraction(0, 3))};
    cachedLocale = locale;
  }
  return formattedDecimal(cached[static_cast<std::size_t>(places)], value);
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
    parts.push_back(code + " " + written(amount, locale, small ? Places::upToSix : Places::two));
  }
  return joined(parts);
}

std::string usage(const Metrics& metrics, std::string_view locale) {
  std::vector<std::string> parts;
  for (const auto& [unit, quantity] : metrics.quantities) {
    if (!(quantity > PyDecimal::zero())) continue;
    parts.push_back(written(quantity, locale, Places::upToThree) + " " + unicode::lowercased(unit));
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
  return "USD " + written(amount, locale, Places::two);
}

}  // namespace pendrel::ProviderUsage
