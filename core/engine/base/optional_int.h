// OptionalInt: an optional 64-bit integer nine bytes wide, read as a std::optional<std::int64_t> is.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace pendrel {

// For the many counts, times and amounts of a record held by the hundred
// thousand: a std::optional<std::int64_t> pads its flag to eight bytes. This
// one packs the flag beside the value, so every 64-bit integer can be held
// (a damaged ledger may store any of them) and a run of these in a record
// costs one byte each over the integers. Absent orders before every value,
// as with std::optional.
class [[gnu::packed]] OptionalInt {
 public:
  constexpr OptionalInt() = default;
  constexpr OptionalInt(std::nullopt_t) {}
  constexpr OptionalInt(std::int64_t value) : value_(value), present_(true) {}
  constexpr OptionalInt(const std::optional<std::int64_t>& value)
      : value_(value.value_or(0)), present_(value.has_value()) {}

  constexpr bool has_value() const { return present_; }
  constexpr explicit operator bool() const { return present_; }
  // Only when present, as with std::optional.
  constexpr std::int64_t operator*() const { return value_; }
  // Throws std::bad_optional_access when absent.
  constexpr std::int64_t value() const {
    if (!present_) throw std::bad_optional_access();
    return value_;
  }
  constexpr std::int64_t value_or(std::int64_t fallback) const { return present_ ? value_ : fallback; }
  constexpr void reset() { *this = OptionalInt(); }
  constexpr std::int64_t emplace(std::int64_t value) {
    *this = OptionalInt(value);
    return value;
  }
  constexpr operator std::optional<std::int64_t>() const {
    return present_ ? std::optional<std::int64_t>(value_) : std::nullopt;
  }

  friend constexpr bool operator==(OptionalInt a, OptionalInt b) {
    return a.present_ == b.present_ && (!a.present_ || a.value_ == b.value_);
  }
  friend constexpr std::strong_ordering operator<=>(OptionalInt a, OptionalInt b) {
    if (a.present_ && b.present_) return a.value_ <=> b.value_;
    return a.present_ <=> b.present_;
  }
  friend constexpr bool operator==(OptionalInt a, std::nullopt_t) { return !a.present_; }
  friend constexpr std::strong_ordering operator<=>(OptionalInt a, std::nullopt_t) {
    return a.present_ ? std::strong_ordering::greater : std::strong_ordering::equal;
  }
  friend constexpr bool operator==(OptionalInt a, std::int64_t b) { return a.present_ && a.value_ == b; }
  friend constexpr std::strong_ordering operator<=>(OptionalInt a, std::int64_t b) {
    return a.present_ ? a.value_ <=> b : std::strong_ordering::less;
  }
  friend constexpr bool operator==(OptionalInt a, const std::optional<std::int64_t>& b) { return a == OptionalInt(b); }

 private:
  std::int64_t value_ = 0;
  bool present_ = false;
};

static_assert(sizeof(OptionalInt) == sizeof(std::int64_t) + 1);

}  // namespace pendrel
