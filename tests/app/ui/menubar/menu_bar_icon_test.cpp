// The tray glyph rendered at 18 × 18: where its pills cover, in which colour, and the label beside it.
#include "app/ui/menubar/menu_bar_icon.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPalette>

#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

using MenuBarIcon::Style;

QImage rendered(Style style) {
  return MenuBarIcon::image(style).pixmap(QSize(18, 18), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(MenuBarIconImage, ThePillsCoverTheirPlacesInEachLook) {
  test::application();
  const struct {
    Style style;
    QPoint point;
    int alphaLow, alphaHigh;
  } cases[] = {
      // Inside pill 1, (1.0, 1.04) to (5.56, 6.24).
      {Style::active, {3, 3}, 250, 255},
      {Style::dimmed, {3, 3}, 110, 120},
      // Outlined: hollow inside, the 1.2-point stroke on the inset edge.
      {Style::outlined, {3, 3}, 0, 10},
      {Style::outlined, {1, 3}, 150, 255},
      // The margins stay empty; pill 6 reaches (17.0, 16.96).
      {Style::active, {0, 0}, 0, 0},
      {Style::active, {17, 8}, 0, 0},
      {Style::active, {15, 15}, 250, 255},
      // Between the columns, right of pill 1 and left of pill 3 (5.56 to 6.72), nothing below pill 3's top.
      {Style::active, {6, 1}, 0, 40},
  };
  for (const auto& c : cases) {
    const int alpha = qAlpha(rendered(c.style).pixel(c.point));
    EXPECT_GE(alpha, c.alphaLow) << static_cast<int>(c.style) << " " << c.point.x() << "," << c.point.y();
    EXPECT_LE(alpha, c.alphaHigh) << static_cast<int>(c.style) << " " << c.point.x() << "," << c.point.y();
  }
}

TEST(MenuBarIconImage, TheGlyphTakesThePalettesTextColourAndEachLookIsMadeOnce) {
  test::application();
  const QPalette saved = QGuiApplication::palette();
  QPalette palette = saved;
  palette.setColor(QPalette::WindowText, QColor(200, 10, 20));
  QGuiApplication::setPalette(palette);
  const QColor drawn = rendered(Style::active).pixelColor(3, 3);
  QGuiApplication::setPalette(saved);
  EXPECT_EQ(drawn.red(), 200);
  EXPECT_EQ(drawn.green(), 10);
  EXPECT_EQ(MenuBarIcon::image(Style::dimmed).cacheKey(), MenuBarIcon::image(Style::dimmed).cacheKey());
  EXPECT_NE(MenuBarIcon::image(Style::dimmed).cacheKey(), MenuBarIcon::image(Style::active).cacheKey());
  // A 36-pixel request is drawn anew, not scaled up.
  const QImage large = MenuBarIcon::image(Style::outlined).pixmap(QSize(36, 36), 1.0).toImage();
  EXPECT_LE(qAlpha(large.pixel(6, 7)), 10);
  EXPECT_GE(qAlpha(large.pixel(2, 7)), 200);
}

TEST(MenuBarIconImage, TheLabelNamesTheAppAndTheStatus) {
  TrackingState state;
  // Not sampling and not snoozed, as while the recorder starts.
  EXPECT_EQ(MenuBarIcon::label(state, Instant()), "Quillfen, Tracking");
  state.enabled = true;
  state.status = RecorderStatus::recording("Code");
  EXPECT_EQ(MenuBarIcon::label(state, Instant()), "Quillfen, Tracking Code");
}

}  // namespace
}  // namespace pendrel
