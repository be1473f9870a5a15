// Display texts through ICU number formatting on exact decimals, so no amount passes through a binary float.
#include "app/model/core/display_format.h"

#include <unicode/numberformatter.h>

#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "app/model/core/currency_format.h"
#include "core/engine/base/decimal.h"

namespace pendrel {

namespace {

namespace number = icu::number;

constexpr std::string_view noValue = "—";

constexpr std::array<std::pair<std::string_view, std::string_view>, 20> providerNames = {{
    {"codex", "Codex"},
    {"claude", "Claude Code"},
    {"opencode", "OpenCode"},
    {"amp", "Amp"},
    {"droid", "Droid"},
    {"codebuff", "Codebuff"},
    {"cline", "Cline"},
    {"hermes", "Hermes Agent"},
    {"pi", "pi"},
    {"openclaw", "OpenClaw"},
    {"goose", "Goose"},
    {"kilo", "Kilo"},
    {"kimi", "Kimi"},
    {"qwen", "Qwen Code"},
    {"copilot", "GitHub Copilot CLI"},
    {"gemini", "Gemini CLI"},
    {"antigravity", "Antigravity"},
    {"grok", "Grok Build"},
    {"zcode", "ZCode"},
    {"dsh", "DeepSeek Harness"},
}};

// Only the characters of a plain decimal number: sign, digits, point,
// exponent. The readers alone would also take blanks, digit underscores,
// "inf" or hexadecimal.
bool plainCharacters(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789+-.eE") == std::string_view::npos;
}

std::optional<PyDecimal> plainDecimal(std::string_view text) {
  if (!plainCharacters(text)) return std::nullopt;
  return PyDecimal::fromText(text);
}

// The same plain text read as a double whatever the process locale; nothing
// for a value beyond the double range.
std::optional<double> plainDouble(std::string_view text) {
  if (!plainCharacters(text)) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+' || text.front() == 'e' || text.front() == 'E') return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string utf8(const number::FormattedNumber& formatted, UErrorCode& status) {
  const icu::UnicodeString text = formatted.toString(status);
  std::string out;
  if (U_SUCCESS(status)) text.toUTF8String(out);
  return out;
}

// A formatter of the locale, rounding half-even to at most the fraction digits when given; each thread makes one
// once and reuses it, as making one costs far more than formatting with it.
const number::LocalizedNumberFormatter& formatter(std::string_view locale, std::optional<int> fractionDigits = {}) {
  thread_local std::map<std::pair<std::string, int>, number::LocalizedNumberFormatter> made;
  const std::pair<std::string, int> key{std::string(locale), fractionDigits.value_or(-1)};
  auto found = made.find(key);
  if (found == made.end()) {
    auto plain = number::NumberFormatter::withLocale(icu::Locale(key.first.c_str()));
    found = made.emplace(key, fractionDigits ? plain.precision(number::Precision::minMaxFraction(0, *fractionDigits))
                                                   .roundingMode(UNUM_ROUND_HALFEVEN)
                                             : plain)
                .first;
  }
  return found->second;
}

// count ÷ 10^places as exact decimal text: 1050, 3 → "1.050".
std::string quotientText(std::int64_t count, int places) {
  std::string digits = std::to_string(count);
  digits.insert(digits.size() - static_cast<std::size_t>(places), ".");
  return digits;
}

std::string scaled(std::int64_t count, int places, int fractionDigits, std::string_view unit,
                   std::string_view locale) {
  UErrorCode status = U_ZERO_ERROR;
  const std::string decimal = quotientText(count, places);
  const auto formatted = formatter(locale, fractionDigits)
                             .formatDecimal(icu::StringPiece(decimal.data(), static_cast<int32_t>(decimal.size())),
                                            status);
  std::string text = utf8(formatted, status);
  // A formatter that fails leaves the exact quotient, which still reads right.
  return (U_SUCCESS(status) ? text : decimal) + std::string(unit);
}

}  // namespace

std::string providerName(std::string_view identifier) {
  for (const auto& [id, name] : providerNames) {
    if (id == identifier) return std::string(name);
  }
  return std::string(identifier);
}

std::string countText(std::int64_t count, std::string_view locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::string text = utf8(formatter(locale).formatInt(count, status), status);
  return U_SUCCESS(status) ? text : std::to_string(count);
}

std::string tokensText(std::int64_t count, std::string_view locale) {
  if (count < 1000) return countText(count, locale);
  if (count < 1000000) return scaled(count, 3, 1, "K", locale);
  if (count < 1000000000) return scaled(count, 6, 2, "M", locale);
  return scaled(count, 9, 2, "B", locale);
}

std::string hoursText(const std::optional<std::string>& hours) {
  const auto value = hours ? plainDouble(*hours) : std::nullopt;
  if (!value) return std::string(noValue);
  // In binary floating point, as the callers' shortest texts expect: 1770 s
  // written as 0.49166666666666664 h is 29.5 minutes there and reads 30 min.
  const double minutes = std::round(*value * 60);
  constexpr double limit = 9223372036854775808.0;  // 2^63
  if (!std::isfinite(minutes) || minutes >= limit || minutes < -limit) return std::string(noValue);
  const auto total = static_cast<std::int64_t>(minutes);
  if (total == 0 && *value > 0) return "< 1 min";
  if (total <= 59) return std::to_string(total) + " min";
  const std::int64_t rest = total % 60;
  const std::string whole = std::to_string(total / 60) + " h";
  return rest == 0 ? whole : whole + " " + std::to_string(rest) + " min";
}

std::string costText(std::string_view amount, std::string_view currency, std::string_view locale) {
  const auto value = plainDecimal(amount);
  if (!value) return std::string(noValue);
  // Made once per thread for a locale and a currency, as the number formatters above.
  thread_local std::map<std::pair<std::string, std::string>, CurrencyFormat> made;
  std::pair<std::string, std::string> key{std::string(locale), std::string(currency)};
  auto found = made.find(key);
  if (found == made.end()) found = made.emplace(std::move(key), CurrencyFormat(locale, currency)).first;
  return found->second.text(*value);
}

}  // namespace pendrel
