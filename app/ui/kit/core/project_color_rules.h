// Project colour rules: the automatic palette index, colour texts and the appearance choices of a snapshot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/billing_records.h"

namespace pendrel {

// The ten automatic project colours, in palette order.
enum class PaletteColor { blue, teal, orange, purple, pink, green, indigo, brown, mint, cyan };
inline constexpr std::size_t paletteSize = 10;

// The palette colour of a name: h = h × 31 + scalar over its Unicode scalars,
// keeping the low 31 bits, then h mod 10. Ill-formed UTF-8 reads as U+FFFD.
PaletteColor automaticPaletteColor(std::string_view name);

// An opaque sRGB colour, one byte per channel.
struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour a chosen colour text names: any "#" at either end stripped, then
// exactly six user-perceived characters read as one base-16 number; a leading
// "+" may stand for the first digit, a leading "-" only before five zeros.
// Blanks, "0x" and anything else give nothing.
std::optional<Rgb> rgbFromHex(std::string_view text);

// "#" and two upper-case hexadecimal digits per channel; each channel is
// clamped to 0…1, scaled by 255 and rounded half away from zero.
std::string hexText(double red, double green, double blue);

// The chosen colours and icons of a snapshot's appearance records.
struct AppearanceChoices {
  // Project name → the colour text exactly as stored.
  std::map<std::string, std::string> hex;
  // Client name → the icon image's path.
  std::map<std::string, std::string> icons;

  friend bool operator==(const AppearanceChoices&, const AppearanceChoices&) = default;
};

// In list order, a "project" record with a colour that reads sets that
// project's colour text, and a "client" record with an icon sets that client's
// icon; a later record that passes replaces an earlier one. Everything else
// (a project's icon, a client's colour, other scopes, unreadable colours) is ignored.
AppearanceChoices appearanceChoices(const std::vector<Appearance>& records);

// The letter a client is shown by: the first user-perceived character of its
// name upper-cased with the full mapping ("ß" gives "SS"); empty for an empty name.
std::string clientInitial(std::string_view name);

}  // namespace pendrel
