// Project colour rules over UTF-8 texts.
#include "app/ui/kit/core/project_color_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/platform/unicode.h"

namespace pendrel {

namespace {

std::optional<std::uint32_t> hexDigit(char c) {
  if (c >= '0' && c <= '9') return std::uint32_t(c - '0');
  if (c >= 'a' && c <= 'f') return std::uint32_t(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return std::uint32_t(c - 'A' + 10);
  return std::nullopt;
}

// An unsigned base-16 number of at most six characters (so it always fits)
// with at most one leading sign; a negative one reads only when it is zero,
// as nothing below zero fits.
std::optional<std::uint32_t> unsignedHex(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || negative)) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text) {
    const auto digit = hexDigit(c);
    if (!digit) return std::nullopt;
    value = (value << 4) | *digit;
  }
  if (negative && value != 0) return std::nullopt;
  return value;
}

std::uint8_t channel(double component) {
  return std::uint8_t(std::round(std::clamp(component, 0.0, 1.0) * 255.0));
}

}  // namespace

PaletteColor automaticPaletteColor(std::string_view name) {
  std::uint32_t h = 0;
  for (std::size_t offset = 0; offset < name.size();) {
    h = (h * 31u + std::uint32_t(unicode::nextScalar(name, offset))) & 0x7FFFFFFFu;
  }
  return PaletteColor(h % paletteSize);
}

std::optional<Rgb> rgbFromHex(std::string_view text) {
  while (!text.empty() && text.front() == '#') text.remove_prefix(1);
  while (!text.empty() && text.back() == '#') text.remove_suffix(1);
  if (unicode::graphemeCount(text) != 6) return std::nullopt;
  const auto value = unsignedHex(text);
  if (!value) return std::nullopt;
  return Rgb{std::uint8_t((*value >> 16) & 0xFF), std::uint8_t((*value >> 8) & 0xFF), std::uint8_t(*value & 0xFF)};
}

std::string hexText(double red, double green, double blue) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(red), channel(green), channel(blue));
  return text;
}

AppearanceChoices appearanceChoices(const std::vector<Appearance>& records) {
  AppearanceChoices choices;
  for (const Appearance& record : records) {
    if (record.scope == "project" && record.color && rgbFromHex(*record.color)) {
      choices.hex[record.name] = *record.color;
    } else if (record.scope == "client" && record.icon) {
      choices.icons[record.name] = *record.icon;
    }
  }
  return choices;
}

std::string clientInitial(std::string_view name) {
  return unicode::uppercased(unicode::graphemePrefix(name, 1));
}

}  // namespace pendrel
