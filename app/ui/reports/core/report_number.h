// ReportNumber: decimal rounding ties away from zero, and decimals as plain machine-readable text.
#pragma once

#include <cstdint>
#include <string>

#include "core/engine/base/decimal.h"

namespace pendrel::ReportNumber {

// To `places` decimal places, a tie away from zero: 2.345 is 2.35, -2.345 is -2.35.
PyDecimal rounded(const PyDecimal& value, std::int64_t places);
// Milliseconds as hours rounded to two places the same way; negatives stay negative.
PyDecimal hours(std::int64_t millis);
// Rounded, then fixed-point without grouping, with "," or "." before exactly
// `places` decimals (none for zero places); never "-0.00".
std::string plain(const PyDecimal& value, std::int64_t places, bool decimalComma);

}  // namespace pendrel::ReportNumber
