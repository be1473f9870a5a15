// ReportNumber: rounding on exact decimals and the plain text of the CSV files.
#include "app/ui/reports/core/report_number.h"

namespace pendrel::ReportNumber {

PyDecimal rounded(const PyDecimal& value, std::int64_t places) {
  return value.rescaled(-places, PyDecimal::Rounding::halfUp);
}

PyDecimal hours(std::int64_t millis) {
  // Whole hundredths of an hour in integers: half a hundredth is 18,000 ms.
  const bool negative = millis < 0;
  const std::uint64_t magnitude =
      negative ? static_cast<std::uint64_t>(-(millis + 1)) + 1 : static_cast<std::uint64_t>(millis);
  const std::uint64_t hundredths = magnitude / 36000 + (magnitude % 36000 >= 18000 ? 1 : 0);
  return PyDecimal(negative, BigUInt(hundredths), -2);
}

std::string plain(const PyDecimal& value, std::int64_t places, bool decimalComma) {
  const PyDecimal round = rounded(value, places);
  std::string text = round.plain();
  if (!text.empty() && text.front() == '-') text.erase(0, 1);
  const std::size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
  if (whole.empty()) whole = "0";
  const auto digits = static_cast<std::size_t>(places > 0 ? places : 0);
  fraction.resize(digits, '0');
  std::string out = round.isZero() || !round.negative ? std::string() : "-";
  out += whole;
  if (places >= 1) out.append(decimalComma ? "," : ".").append(fraction);
  return out;
}

}  // namespace pendrel::ReportNumber
