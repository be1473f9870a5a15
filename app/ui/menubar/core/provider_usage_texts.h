// The display texts of provider usage figures: costs by currency, usage by unit, and the headline and detail made of them.
#pragma once

#include <string>
#include <string_view>

#include "core/billing/provider_usage.h"

namespace pendrel::ProviderUsage {

// `locale` is an ICU locale name; numbers are the exact decimals written by
// ICU in that locale, halves rounded to even. Items are joined by " · ".

// Any spend entry, even of zero, or any quantity above zero.
bool hasValues(const Metrics& metrics);
// "EUR 1.00 · USD 2.50": spend by currency code, 2 decimals, an amount
// between 0 and 0.01 with up to 6 ("USD 0.004"); empty without spend.
std::string costs(const Metrics& metrics, std::string_view locale);
// "12.346 processing seconds": quantities above zero by unit name, up to 3
// decimals, the unit in lower case; empty without any.
std::string usage(const Metrics& metrics, std::string_view locale);
// The costs, else the usage, else "No recorded usage".
std::string headline(const Metrics& metrics, std::string_view locale);
// The usage when there are costs, and "Some usage has no reported cost" for
// unpriced usage; empty when neither applies.
std::string detail(const Metrics& metrics, std::string_view locale);

// "USD " and the amount with exactly 2 decimals: a balance.
std::string dollars(const PyDecimal& amount, std::string_view locale);

}  // namespace pendrel::ProviderUsage
