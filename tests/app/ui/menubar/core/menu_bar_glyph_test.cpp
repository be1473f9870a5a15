// The tray glyph's geometry at 18 points and the look chosen for each recorder state.
#include "app/ui/menubar/core/menu_bar_glyph.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

using MenuBarIcon::Style;

void expectPill(const MenuBarIcon::Pill& pill, MenuBarIcon::Rect rect, double radius, double lineWidth) {
  EXPECT_NEAR(pill.rect.x, rect.x, 0.001);
  EXPECT_NEAR(pill.rect.y, rect.y, 0.001);
  EXPECT_NEAR(pill.rect.width, rect.width, 0.001);
  EXPECT_NEAR(pill.rect.height, rect.height, 0.001);
  EXPECT_NEAR(pill.radius, radius, 0.001);
  EXPECT_DOUBLE_EQ(pill.lineWidth, lineWidth);
}

TEST(MenuBarGlyph, FilledPillsAreScaledToSixteenPointsAndCentred) {
  const auto pills = MenuBarIcon::layout(Style::active, {0, 0, 18, 18});
  ASSERT_EQ(pills.size(), 6u);
  expectPill(pills[0], {1.000, 1.040, 4.560, 5.199}, 2.280, 0);
  expectPill(pills[5], {12.440, 8.663, 4.560, 8.299}, 2.280, 0);
  // 16 wide and about 15.924 high, with even margins.
  EXPECT_NEAR(pills[5].rect.x + pills[5].rect.width - pills[0].rect.x, 16, 0.001);
  EXPECT_NEAR(pills[5].rect.y + pills[5].rect.height - pills[4].rect.y, 15.924, 0.001);
  EXPECT_NEAR(18 - (pills[5].rect.y + pills[5].rect.height), pills[4].rect.y, 0.001);
  EXPECT_EQ(MenuBarIcon::layout(Style::dimmed, {0, 0, 18, 18}).size(), 6u);
}

TEST(MenuBarGlyph, OutlinedPillsAreInsetAndStroked) {
  const auto pills = MenuBarIcon::layout(Style::outlined, {0, 0, 18, 18});
  expectPill(pills[0], {1.600, 1.640, 3.360, 3.999}, 1.680, 1.2);
}

TEST(MenuBarGlyph, OtherSizesScaleTheWholeDesign) {
  const auto pills = MenuBarIcon::layout(Style::outlined, {0, 0, 36, 36});
  expectPill(pills[0], {3.200, 3.280, 6.720, 7.998}, 3.360, 2.4);
}

TEST(MenuBarGlyph, OnlyTheDimmedLookIsTranslucent) {
  EXPECT_DOUBLE_EQ(MenuBarIcon::opacity(Style::active), 1.0);
  EXPECT_DOUBLE_EQ(MenuBarIcon::opacity(Style::dimmed), 0.45);
  EXPECT_DOUBLE_EQ(MenuBarIcon::opacity(Style::outlined), 1.0);
}

TEST(MenuBarGlyph, TheLookFollowsTheRecorder) {
  using Kind = RecorderStatus::Kind;
  const struct {
    bool enabled;
    RecorderStatus status;
    Style style;
  } cases[] = {
      {false, RecorderStatus::recording("Terminal"), Style::outlined},
      {false, {Kind::waiting, {}}, Style::outlined},
      {false, {Kind::paused, {}}, Style::outlined},
      {true, {Kind::paused, {}}, Style::dimmed},
      {true, {Kind::idle, {}}, Style::dimmed},
      {true, {Kind::away, {}}, Style::dimmed},
      {true, {Kind::waiting, {}}, Style::active},
      {true, RecorderStatus::recording("Terminal"), Style::active},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MenuBarIcon::style(c.enabled, c.status), c.style) << c.enabled << " " << static_cast<int>(c.status.kind);
  }
}

}  // namespace
}  // namespace pendrel
