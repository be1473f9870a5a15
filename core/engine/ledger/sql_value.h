// SQLValue: one value as SQLite stores it, and what callers may bind as a statement parameter.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/engine/base/json.h"

namespace pendrel {

class SQLValue;

// What a caller may pass as a statement parameter: texts, integers, doubles,
// booleans (bound as 1 or 0), optionals of those (absent binds NULL) and SQLValue.
template <class T>
concept SQLBindable = std::constructible_from<SQLValue, const T&>;

// Integer, real, text, blob or null. Two values are equal only when they are
// the same case with equal payloads: integer 1 is not real 1.0.
class SQLValue {
 public:
  using Blob = std::vector<std::uint8_t>;
  enum class Kind { integer, real, text, blob, null };

  SQLValue() = default;
  SQLValue(std::nullptr_t) {}
  SQLValue(const std::string& text) : value_(text) {}
  SQLValue(std::string&& text) : value_(std::move(text)) {}
  SQLValue(std::string_view text) : value_(std::string(text)) {}
  SQLValue(const char* text) : value_(std::string(text)) {}
  SQLValue(Blob bytes) : value_(std::move(bytes)) {}
  SQLValue(double number) : value_(number) {}
  // Every integer type but bool binds as an integer; bool binds as 1 or 0.
  template <std::integral I>
  SQLValue(I number) : value_(toInteger(number)) {}
  template <SQLBindable T>
  SQLValue(const std::optional<T>& optional) {
    if (optional) *this = SQLValue(*optional);
  }

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  bool isNull() const { return kind() == Kind::null; }
  // The integer; a real truncated toward zero (saturating at the 64-bit bounds,
  // NaN gives nothing); nothing for text, blob and null.
  std::optional<std::int64_t> intValue() const;
  // The text of a text value; nothing for every other case.
  std::optional<std::string> stringValue() const;
  // The payload of that case, or nullptr for another case.
  const double* real() const { return std::get_if<double>(&value_); }
  const std::string* text() const { return std::get_if<std::string>(&value_); }
  const Blob* blob() const { return std::get_if<Blob>(&value_); }
  // Integer, double, string, Base64 text of a blob, or null.
  JSON json() const;

  friend bool operator==(const SQLValue& a, const SQLValue& b) { return a.value_ == b.value_; }

 private:
  template <std::integral I>
  static std::variant<std::int64_t, double, std::string, Blob, std::monostate> toInteger(I number) {
    if constexpr (std::same_as<I, bool>) return std::int64_t{number ? 1 : 0};
    else return static_cast<std::int64_t>(number);
  }

  // Alternative order matches Kind.
  std::variant<std::int64_t, double, std::string, Blob, std::monostate> value_{std::monostate{}};
};

// The ordered parameters of one statement; the first binds to the first "?".
using SQLParameters = std::vector<SQLValue>;

}  // namespace pendrel
