// Theme: the colour and size tokens every window draws with, each colour resolved for dark or light when painting.
#pragma once

#include <QColor>
#include <cstdint>

namespace pendrel {

// An sRGB colour from 0xRRGGBB (higher bits ignored) and an alpha.
QColor hexColor(std::uint32_t rgb, qreal alpha = 1.0);

// A colour with a value for each appearance; a fixed colour has the same value twice.
struct ThemeColor {
  std::uint32_t dark;
  std::uint32_t light;
  qreal alpha = 1.0;

  static constexpr ThemeColor fixed(std::uint32_t rgb) { return {rgb, rgb, 1.0}; }

  QColor resolve(bool darkAppearance) const { return hexColor(darkAppearance ? dark : light, alpha); }
  // The value for the appearance the windows draw in now.
  QColor current() const;

  friend bool operator==(const ThemeColor&, const ThemeColor&) = default;
};

namespace Theme {

// Window chrome: main window background and sidebar.
inline constexpr ThemeColor chrome = ThemeColor::fixed(0x111113);
inline constexpr ThemeColor sidebarSelected = ThemeColor::fixed(0x2A2A2E);
// A field on the chrome, such as the toolbar's search pill.
inline constexpr ThemeColor chromeField = ThemeColor::fixed(0x1F1F23);
inline constexpr ThemeColor card = {0x1C1C1F, 0xFBFAF8};
inline constexpr ThemeColor block = {0x2A2A2E, 0xEFEEEB};
inline constexpr ThemeColor hairline = {0xFFFFFF, 0x000000, 0.07};
inline constexpr ThemeColor text = {0xF2F2F3, 0x18181B};
inline constexpr ThemeColor secondary = {0x8E8E93, 0x8E8E93};
// Text and marks one step quieter than `secondary`.
inline constexpr ThemeColor tertiary = {0xEBEBF5, 0x3C3C43, 0.3};
// Lines between rows of a list or sections of a panel.
inline constexpr ThemeColor separator = {0xFFFFFF, 0x000000, 0.1};
// The background of controls such as lists and text fields.
inline constexpr ThemeColor controlBackground = {0x1E1E1E, 0xFFFFFF};
inline constexpr ThemeColor accent = ThemeColor::fixed(0x5856D6);
// Warnings and failures.
inline constexpr ThemeColor recording = ThemeColor::fixed(0xFF453A);

inline constexpr qreal cardRadius = 16;
inline constexpr qreal blockRadius = 8;
// The gap between the main window's cards and their inset from its sides and bottom.
inline constexpr qreal cardInset = 8;

enum class Tint { blue, green, purple, amber, red, neutral };

// The colour of text and symbols drawn in the tint.
ThemeColor ink(Tint tint);
// The background behind them; the neutral tint's is `block` itself.
ThemeColor fill(Tint tint);

}  // namespace Theme

// The desktop's own accent colours, which a few indicators use.
namespace PlatformColors {

inline constexpr ThemeColor green = {0x30D158, 0x34C759};
inline constexpr ThemeColor orange = {0xFF9F0A, 0xFF9500};
inline constexpr ThemeColor red = {0xFF453A, 0xFF3B30};
inline constexpr ThemeColor blue = {0x0A84FF, 0x007AFF};
inline constexpr ThemeColor teal = {0x40C8E0, 0x30B0C7};
inline constexpr ThemeColor purple = {0xBF5AF2, 0xAF52DE};
inline constexpr ThemeColor pink = {0xFF375F, 0xFF2D55};
inline constexpr ThemeColor indigo = {0x5E5CE6, 0x5856D6};
inline constexpr ThemeColor brown = {0xAC8E68, 0xA2845E};
inline constexpr ThemeColor mint = {0x63E6E2, 0x00C7BE};
inline constexpr ThemeColor cyan = {0x64D2FF, 0x32ADE6};

}  // namespace PlatformColors

}  // namespace pendrel
