// OptionalInt: an optional 64-bit integer one integer wide, read as a std::optional<std::int64_t> is.
#pragma once

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>

namespace pendrel {

// For the many counts, times and amounts of a record held by the hundred
// thousand: a std::optional<std::int64_t> takes twice the room for its flag.
// The least 64-bit integer stands for absent, so that value cannot be held:
// it reads back as absent. Readers that must show every stored value as it
// is check `holds` first. Absent orders before every value, as with
// std::optional.
class OptionalInt {
 public:
  static constexpr std::int64_t absent = std::numeric_limits<std::int64_t>::min();

  // Whether a value reads back as itself.
  static constexpr bool holds(std::int64_t value) { return value != absent; }

  constexpr OptionalInt() = default;
  constexpr OptionalInt(std::nullopt_t) {}
  constexpr OptionalInt(std::int64_t value) : value_(value) {}
  constexpr OptionalInt(const std::optional<std::int64_t>& value) : value_(value ? *value : absent) {}

  constexpr bool has_value() const { return value_ != absent; }
  constexpr explicit operator bool() const { return has_value(); }
  // Only when present, as with std::optional.
  constexpr std::int64_t operator*() const { return value_; }
  // Throws std::bad_optional_access when absent.
  constexpr std::int64_t value() const {
    if (!has_value()) throw std::bad_optional_access();
    return value_;
  }
  constexpr std::int64_t value_or(std::int64_t fallback) const { return has_value() ? value_ : fallback; }
  constexpr void reset() { value_ = absent; }
  constexpr std::int64_t emplace(std::int64_t value) { return value_ = value; }
  constexpr operator std::optional<std::int64_t>() const {
    return has_value() ? std::optional<std::int64_t>(value_) : std::nullopt;
  }

  // Absent is the least held value, so the plain comparison orders as std::optional does.
  friend constexpr bool operator==(OptionalInt, OptionalInt) = default;
  friend constexpr std::strong_ordering operator<=>(OptionalInt, OptionalInt) = default;
  friend constexpr bool operator==(OptionalInt a, std::nullopt_t) { return !a.has_value(); }
  friend constexpr std::strong_ordering operator<=>(OptionalInt a, std::nullopt_t) {
    return a.has_value() ? std::strong_ordering::greater : std::strong_ordering::equal;
  }
  friend constexpr bool operator==(OptionalInt a, std::int64_t b) { return a.has_value() && a.value_ == b; }
  friend constexpr std::strong_ordering operator<=>(OptionalInt a, std::int64_t b) {
    return a.has_value() ? a.value_ <=> b : std::strong_ordering::less;
  }
  friend constexpr bool operator==(OptionalInt a, const std::optional<std::int64_t>& b) {
    return b ? a == *b : !a.has_value();
  }

 private:
  std::int64_t value_ = absent;
};

}  // namespace pendrel
