// Theme colours: the hex constructor, the tints and resolving for the current appearance.
#include "app/ui/kit/theme.h"

#include "app/platform/appearance_service.h"

namespace pendrel {

QColor hexColor(std::uint32_t rgb, qreal alpha) {
  QColor color(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
  color.setAlphaF(float(alpha));
  return color;
}

QColor ThemeColor::current() const { return resolve(AppearanceService::shared().dark()); }

namespace Theme {

ThemeColor ink(Tint tint) {
  switch (tint) {
    case Tint::blue: return {0x8FB0FF, 0x2F5BD3};
    case Tint::green: return {0x7FD3A0, 0x23794A};
    case Tint::purple: return {0xC4AAFF, 0x6A3FC8};
    case Tint::amber: return {0xF2C46B, 0x9A6400};
    case Tint::red: return {0xFF9C8F, 0xC2311F};
    case Tint::neutral: return {0xD1D1D6, 0x3C3C43};
  }
  return block;
}

ThemeColor fill(Tint tint) {
  switch (tint) {
    case Tint::blue: return {0x1E2A44, 0xE3ECFD};
    case Tint::green: return {0x1C3326, 0xE2F3E8};
    case Tint::purple: return {0x2D2442, 0xEEE7FB};
    case Tint::amber: return {0x3A2E17, 0xFCF0D9};
    case Tint::red: return {0x43211E, 0xFDE5E1};
    case Tint::neutral: return block;
  }
  return block;
}

}  // namespace Theme

}  // namespace pendrel
