#include "app/ui/menubar/core/menu_bar_glyph.h"

#include <algorithm>

namespace pendrel::MenuBarIcon {

namespace {

Rect unionOfPills() {
  double left = pills[0].x, top = pills[0].y, right = left, bottom = top;
  for (const Rect& pill : pills) {
    left = std::min(left, pill.x);
    top = std::min(top, pill.y);
    right = std::max(right, pill.x + pill.width);
    bottom = std::max(bottom, pill.y + pill.height);
  }
  return {left, top, right - left, bottom - top};
}

}  // namespace

double opacity(Style style) { return style == Style::dimmed ? 0.45 : 1.0; }

std::vector<Pill> layout(Style style, Rect bounds) {
  // The design is for 18 points; other sizes scale it as a whole.
  const double unit = std::min(bounds.width, bounds.height) / side;
  const Rect all = unionOfPills();
  const double scale = glyphSide * unit / std::max(all.width, all.height);
  const double originX = bounds.x + bounds.width / 2 - all.width * scale / 2;
  const double originY = bounds.y + bounds.height / 2 - all.height * scale / 2;
  std::vector<Pill> drawn;
  drawn.reserve(pills.size());
  for (const Rect& pill : pills) {
    Rect rect{(pill.x - all.x) * scale + originX, (pill.y - all.y) * scale + originY, pill.width * scale,
              pill.height * scale};
    if (style == Style::outlined) {
      const double inset = 0.6 * unit;
      rect = {rect.x + inset, rect.y + inset, rect.width - 2 * inset, rect.height - 2 * inset};
      drawn.push_back({rect, rect.width / 2, 1.2 * unit});
    } else {
      drawn.push_back({rect, rect.width / 2, 0});
    }
  }
  return drawn;
}

Style style(bool enabled, const RecorderStatus& status) {
  if (!enabled) return Style::outlined;
  switch (status.kind) {
    case RecorderStatus::Kind::waiting:
    case RecorderStatus::Kind::recording:
      return Style::active;
    case RecorderStatus::Kind::paused:
    case RecorderStatus::Kind::idle:
    case RecorderStatus::Kind::away:
      break;
  }
  return Style::dimmed;
}

}  // namespace pendrel::MenuBarIcon
