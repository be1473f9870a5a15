// UUID: 128-bit identifiers, random version 4 ones and their 8-4-4-4-12 text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pendrel {

class UUID {
 public:
  // A fresh random (version 4) identifier from the kernel's random source.
  // Throws std::system_error only when the system has no random source.
  static UUID random();
  // Reads 36 characters: 8-4-4-4-12 hexadecimal digits of either case with
  // hyphens between the groups; anything else gives nothing.
  static std::optional<UUID> parse(std::string_view text);

  // The 36-character text with upper-case digits.
  std::string text() const;
  const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

  friend bool operator==(const UUID&, const UUID&) = default;

 private:
  explicit UUID(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}
  std::array<std::uint8_t, 16> bytes_;
};

}  // namespace pendrel
