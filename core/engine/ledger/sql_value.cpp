// SQLValue accessors and its JSON form.
#include "core/engine/ledger/sql_value.h"

#include <cmath>
#include <limits>

namespace pendrel {
namespace {

std::string base64(const SQLValue::Blob& bytes) {
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    text += alphabet[(group >> 18) & 63];
    text += alphabet[(group >> 12) & 63];
    text += alphabet[(group >> 6) & 63];
    text += alphabet[group & 63];
  }
  if (const std::size_t rest = bytes.size() - i; rest > 0) {
    const std::uint32_t group = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
    text += alphabet[(group >> 18) & 63];
    text += alphabet[(group >> 12) & 63];
    text += rest == 2 ? alphabet[(group >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

}  // namespace

std::optional<std::int64_t> SQLValue::intValue() const {
  if (const auto* integer = std::get_if<std::int64_t>(&value_)) return *integer;
  if (const auto* real = std::get_if<double>(&value_)) {
    if (std::isnan(*real)) return std::nullopt;
    // 2^63 is the first double above the integer range.
    if (*real >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (*real <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(*real);
  }
  return std::nullopt;
}

std::optional<std::string> SQLValue::stringValue() const {
  if (const auto* text = std::get_if<std::string>(&value_)) return *text;
  return std::nullopt;
}

std::optional<std::string> SQLValue::takeText() {
  if (auto* text = std::get_if<std::string>(&value_)) return std::move(*text);
  return std::nullopt;
}

JSON SQLValue::json() const {
  switch (kind()) {
    case Kind::integer: return JSON(std::get<std::int64_t>(value_));
    case Kind::real: return JSON(std::get<double>(value_));
    case Kind::text: return JSON(std::get<std::string>(value_));
    case Kind::blob: return JSON(base64(std::get<Blob>(value_)));
    case Kind::null: break;
  }
  return JSON();
}

}  // namespace pendrel
