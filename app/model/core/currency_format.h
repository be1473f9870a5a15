// CurrencyFormat: one locale's money format of one currency, made once and used for many amounts.
#pragma once

#include <unicode/numberformatter.h>

#include <string>
#include <string_view>

#include "core/engine/base/decimal.h"

namespace pendrel {

// The exact decimal written by an ICU number formatter; its plain digits when ICU fails.
std::string formattedDecimal(const icu::number::LocalizedNumberFormatter& formatter, const PyDecimal& value);

// The symbol the locale writes for the currency ("€" for "EUR" in "de_DE"),
// or the code itself when ICU knows none.
std::string currencySymbol(std::string_view locale, std::string_view currency);

// The locale (an ICU locale name) writes the amount with the currency's
// symbol or code and its own number of decimals, rounded half to even. A
// code ICU refuses gets the locale's number with two decimals and the code
// after a blank. Any thread may use one format at once.
class CurrencyFormat {
 public:
  CurrencyFormat(std::string_view locale, std::string_view currency);
  std::string text(const PyDecimal& amount) const;

 private:
  // " EURO" after the number when the code is no currency ICU knows; set
  // while the formatter is made, so it comes first.
  std::string suffix_;
  icu::number::LocalizedNumberFormatter formatter_;
};

}  // namespace pendrel
