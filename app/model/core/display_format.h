// The short texts every view shows for agents, token counts, hours and money.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pendrel {

// `locale` is an ICU locale name ("en_US", "de_DE"): the application reads
// the user's locale once at start and passes it in. None of these functions
// fails or keeps state.

// The display name of an agent or provider identifier, compared exactly
// (case included); an identifier the table lacks comes back unchanged.
std::string providerName(std::string_view identifier);

// A whole count grouped by the locale: "1,234" in "en_US".
std::string countText(std::int64_t count, std::string_view locale);

// A compact count: the plain integer below 1,000, else thousands ("K") with
// at most one decimal, millions ("M") or billions ("B") with at most two,
// rounded half to even on the exact quotient and grouped by the locale.
std::string tokensText(std::int64_t count, std::string_view locale);

// A duration from decimal hours: "< 1 min", "N min", "H h" or "H h M min",
// minutes = hours × 60 in double precision, halves rounded away from zero.
// "—" for absent hours, a text that is not a plain decimal number, one
// beyond the double range, and minutes a 64-bit integer cannot hold.
std::string hoursText(const std::optional<std::string>& hours);

// A money amount in the currency (ISO 4217 code), as the locale writes it,
// with the currency's own number of decimals. The amount stays exact from
// the text to the display. "—" when the text as a whole is not a decimal
// number.
std::string costText(std::string_view amount, std::string_view currency, std::string_view locale);

}  // namespace pendrel
