// CurrencyFormat: ICU's currency formatter fed exact decimal text, so no amount passes through a binary float.
#include "app/model/core/currency_format.h"

#include <unicode/ucurr.h>
#include <unicode/unistr.h>

namespace pendrel {
namespace {

namespace number = icu::number;

number::LocalizedNumberFormatter currencyFormatter(std::string_view locale, std::string_view currency,
                                                   std::string& suffix) {
  const auto base = number::NumberFormatter::withLocale(icu::Locale(std::string(locale).c_str()));
  UErrorCode status = U_ZERO_ERROR;
  const icu::CurrencyUnit unit(icu::StringPiece(currency.data(), static_cast<int32_t>(currency.size())), status);
  if (U_SUCCESS(status)) return base.unit(unit);
  if (!currency.empty()) suffix = " " + std::string(currency);
  return base.precision(number::Precision::fixedFraction(2));
}

}  // namespace

CurrencyFormat::CurrencyFormat(std::string_view locale, std::string_view currency)
    : formatter_(currencyFormatter(locale, currency, suffix_)) {}

std::string formattedDecimal(const icu::number::LocalizedNumberFormatter& formatter, const PyDecimal& value) {
  const std::string decimal = value.plain();
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString formatted =
      formatter.formatDecimal(icu::StringPiece(decimal.data(), static_cast<int32_t>(decimal.size())), status)
          .toString(status);
  std::string out;
  if (U_SUCCESS(status)) formatted.toUTF8String(out);
  return U_SUCCESS(status) ? out : decimal;
}

std::string currencySymbol(std::string_view locale, std::string_view currency) {
  const std::string code(currency);
  // ICU reads exactly three UTF-16 units as a code.
  if (code.size() != 3) return code;
  const icu::UnicodeString wide = icu::UnicodeString::fromUTF8(code);
  if (wide.length() != 3) return code;
  UErrorCode status = U_ZERO_ERROR;
  UBool choice = false;
  int32_t length = 0;
  const UChar* name = ucurr_getName(wide.getBuffer(), std::string(locale).c_str(), UCURR_SYMBOL_NAME, &choice,
                                    &length, &status);
  if (U_FAILURE(status) || !name || length == 0) return code;
  std::string symbol;
  icu::UnicodeString(name, length).toUTF8String(symbol);
  return symbol;
}

std::string CurrencyFormat::text(const PyDecimal& amount) const { return formattedDecimal(formatter_, amount) + suffix_; }

}  // namespace pendrel
