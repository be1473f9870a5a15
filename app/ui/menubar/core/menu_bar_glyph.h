// MenuBarIcon: the tray glyph of six rounded pills, its three looks and the look for the recorder's state.
#pragma once

#include <array>
#include <vector>

#include "app/navigation/tracking_status.h"

namespace pendrel::MenuBarIcon {

enum class Style { active, dimmed, outlined };

// A rectangle, origin at the top left, y downwards.
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// The glyph's master drawing in design units.
inline constexpr std::array<Rect, 6> pills = {{
    {165.95, 166.04, 197.23, 224.9},
    {165.95, 474.56, 197.23, 380.1},
    {413.39, 201.24, 197.23, 301.19},
    {413.39, 561.59, 197.23, 261.45},
    {660.82, 165.95, 197.23, 266.65},
    {660.82, 495.77, 197.23, 358.99},
}};

// The side of the image in points, and the glyph's longer side inside it.
inline constexpr double side = 18;
inline constexpr double glyphSide = 16;

// One pill as drawn: a rounded rectangle with equal horizontal and vertical
// corner radii, filled, or stroked `lineWidth` wide when that is above zero.
struct Pill {
  Rect rect;
  double radius = 0;
  double lineWidth = 0;
};

// The glyph's opacity: 0.45 dimmed, otherwise 1.
double opacity(Style style);
// The six pills as drawn into `bounds`: scaled so that the longer side of
// their union is 16/18 of the bounds' side, centred, with ends of half the
// width; outlined pills are inset by 0.6 and stroked 1.2 wide (in the
// bounds' units over 18).
std::vector<Pill> layout(Style style, Rect bounds);

// Outlined while not sampling; dimmed while paused, idle or away; active
// while waiting or recording.
Style style(bool enabled, const RecorderStatus& status);

}  // namespace pendrel::MenuBarIcon
