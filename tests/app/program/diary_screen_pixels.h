// Reading the Diary page off a grab: the rail's dots of rows with cards, and tinted fills. Header-only, for the Diary
// screen tests.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace pendrel::test {

// The rail's dots of rows with cards: round patches of the accent colour about 9 pixels across.
inline int accentDots(const QImage& image) {
  const QColor accent(0x58, 0x56, 0xD6);
  const auto near = [&](int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return std::abs(c.red() - accent.red()) < 12 && std::abs(c.green() - accent.green()) < 12 &&
           std::abs(c.blue() - accent.blue()) < 12;
  };
  std::vector<bool> seen(static_cast<std::size_t>(image.width() * image.height()));
  int dots = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (seen[y * image.width() + x] || !near(x, y)) continue;
      int left = x, right = x, top = y, bottom = y, count = 0;
      std::vector<QPoint> stack{{x, y}};
      seen[y * image.width() + x] = true;
      while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        ++count;
        left = std::min(left, p.x()), right = std::max(right, p.x());
        top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
          const QPoint q = p + step;
          if (q.x() < 0 || q.y() < 0 || q.x() >= image.width() || q.y() >= image.height()) continue;
          if (seen[q.y() * image.width() + q.x()] || !near(q.x(), q.y())) continue;
          seen[q.y() * image.width() + q.x()] = true;
          stack.push_back(q);
        }
      }
      const int width = right - left + 1, height = bottom - top + 1;
      if (width >= 6 && width <= 11 && height >= 6 && height <= 11 && count * 10 >= width * height * 6) ++dots;
    }
  }
  return dots;
}

// Pixels of a tint's fill, in either appearance: where the agent pill lies.
inline int filled(const QImage& image, std::uint32_t dark, std::uint32_t light) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb rgb = image.pixel(x, y) & 0xFFFFFF;
      count += rgb == dark || rgb == light;
    }
  }
  return count;
}
inline int green(const QImage& image) { return filled(image, 0x1C3326, 0xE2F3E8); }
inline int amber(const QImage& image) { return filled(image, 0x3A2E17, 0xFCF0D9); }

}  // namespace pendrel::test
