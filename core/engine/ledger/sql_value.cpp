// SQLValue accessors and its JSON form.
#include "core/engine/ledger/sql_value.h"

#include <cmath>
#include <limits>

#include "core/engine/base/base64.h"

namespace pendrel {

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

JSON SQLValue::json() const {
  switch (kind()) {
    case Kind::integer: return JSON(std::get<std::int64_t>(value_));
    case Kind::real: return JSON(std::get<double>(value_));
    case Kind::text: return JSON(std::get<std::string>(value_));
    case Kind::blob: {
      const Blob& bytes = std::get<Blob>(value_);
      return JSON(base64(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    }
    case Kind::null: break;
  }
  return JSON();
}

}  // namespace pendrel
