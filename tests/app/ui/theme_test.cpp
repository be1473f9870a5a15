#include "app/ui/kit/theme.h"

#include <gtest/gtest.h>

#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

TEST(Theme, TokensResolvePerAppearance) {
  struct Case {
    ThemeColor token;
    QColor dark;
    QColor light;
  };
  const Case cases[] = {
      {Theme::card, QColor("#1C1C1F"), QColor("#FBFAF8")},
      {Theme::block, QColor("#2A2A2E"), QColor("#EFEEEB")},
      {Theme::text, QColor("#F2F2F3"), QColor("#18181B")},
      {Theme::secondary, QColor("#8E8E93"), QColor("#8E8E93")},
      {Theme::chrome, QColor("#111113"), QColor("#111113")},
      {Theme::sidebarSelected, QColor("#2A2A2E"), QColor("#2A2A2E")},
      {Theme::chromeField, QColor("#1F1F23"), QColor("#1F1F23")},
      {Theme::accent, QColor("#5856D6"), QColor("#5856D6")},
      {Theme::recording, QColor("#FF453A"), QColor("#FF453A")},
      {Theme::ink(Theme::Tint::blue), QColor("#8FB0FF"), QColor("#2F5BD3")},
      {Theme::fill(Theme::Tint::amber), QColor("#3A2E17"), QColor("#FCF0D9")},
      {Theme::ink(Theme::Tint::neutral), QColor("#D1D1D6"), QColor("#3C3C43")},
      {PlatformColors::green, QColor("#30D158"), QColor("#34C759")},
      {PlatformColors::orange, QColor("#FF9F0A"), QColor("#FF9500")},
      {PlatformColors::blue, QColor("#0A84FF"), QColor("#007AFF")},
      {PlatformColors::teal, QColor("#40C8E0"), QColor("#30B0C7")},
      {PlatformColors::purple, QColor("#BF5AF2"), QColor("#AF52DE")},
      {PlatformColors::pink, QColor("#FF375F"), QColor("#FF2D55")},
      {PlatformColors::indigo, QColor("#5E5CE6"), QColor("#5856D6")},
      {PlatformColors::brown, QColor("#AC8E68"), QColor("#A2845E")},
      {PlatformColors::mint, QColor("#63E6E2"), QColor("#00C7BE")},
      {PlatformColors::cyan, QColor("#64D2FF"), QColor("#32ADE6")},
      {Theme::controlBackground, QColor("#1E1E1E"), QColor("#FFFFFF")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.token.resolve(true), c.dark) << c.dark.name().toStdString();
    EXPECT_EQ(c.token.resolve(false), c.light) << c.light.name().toStdString();
  }
}

TEST(Theme, HairlineIsSevenPercentWhiteOrBlack) {
  EXPECT_EQ(Theme::hairline.resolve(true).rgb(), QColor(Qt::white).rgb());
  EXPECT_EQ(Theme::hairline.resolve(false).rgb(), QColor(Qt::black).rgb());
  EXPECT_NEAR(Theme::hairline.resolve(true).alphaF(), 0.07, 0.005);
  EXPECT_NEAR(Theme::hairline.resolve(false).alphaF(), 0.07, 0.005);
}

TEST(Theme, TertiaryTextAndSeparatorsAreTranslucent) {
  struct Case {
    ThemeColor token;
    QColor dark;
    QColor light;
    qreal alpha;
  };
  const Case cases[] = {
      {Theme::tertiary, QColor("#EBEBF5"), QColor("#3C3C43"), 0.3},
      {Theme::separator, QColor(Qt::white), QColor(Qt::black), 0.1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.token.resolve(true).rgb(), c.dark.rgb());
    EXPECT_EQ(c.token.resolve(false).rgb(), c.light.rgb());
    EXPECT_NEAR(c.token.resolve(true).alphaF(), c.alpha, 0.005);
    EXPECT_NEAR(c.token.resolve(false).alphaF(), c.alpha, 0.005);
  }
}

TEST(Theme, TheNeutralFillIsTheBlockColour) {
  EXPECT_EQ(Theme::fill(Theme::Tint::neutral), Theme::block);
  EXPECT_EQ(Theme::blockRadius, 8);
  EXPECT_EQ(Theme::cardRadius, 16);
}

TEST(Theme, HexColoursReadTheLowTwentyFourBits) {
  EXPECT_EQ(hexColor(0x5856D6), Theme::accent.resolve(true));
  EXPECT_EQ(hexColor(0xFF5856D6), hexColor(0x5856D6));
  const QColor shade = hexColor(0x000000, 0.5);
  EXPECT_EQ(shade.rgb(), QColor(Qt::black).rgb());
  EXPECT_NEAR(shade.alphaF(), 0.5, 0.005);
}

TEST(Symbols, EveryNamedSymbolIsDrawnInTheColourAsked) {
  test::application();
  for (const char* name :
       {"magnifyingglass", "xmark.circle.fill", "xmark", "moon.zzz", "play.fill", "pencil", "chart.bar", "calendar",
        "book", "tray", "doc.text", "person", "person.2", "folder", "plus", "slider.horizontal.3", "chevron.left",
        "clock", "sidebar.left", "sidebar.right", "chevron.right", "chevron.down", "arrow.clockwise",
        "square.and.arrow.up", "checkmark.circle", "info.circle",
        "line.3.horizontal.decrease", "gearshape", "book.pages", "mic", "document.on.document", "hourglass",
        "arrow.turn.down.right"}) {
    const QImage image = Symbols::pixmap(name, QColor(255, 0, 0), 24).toImage();
    ASSERT_FALSE(image.isNull()) << name;
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel.alpha() == 255) {
          ++painted;
          EXPECT_EQ(pixel.rgb(), QColor(255, 0, 0).rgb()) << name;
        }
      }
    }
    EXPECT_GT(painted, 20) << name;
  }
  EXPECT_TRUE(Symbols::pixmap("gearshape.2", Qt::red, 24).isNull());
}

TEST(TextStyles, SizesFollowTheTable) {
  test::application();
  EXPECT_EQ(textFont(TextStyle::callout).pixelSize(), 12);
  // The installed faces are book and bold: medium is drawn as book, semibold as bold.
  EXPECT_EQ(textFont(TextStyle::caption, QFont::Medium).weight(), QFont::Normal);
  EXPECT_EQ(textFont(TextStyle::caption, QFont::DemiBold).weight(), QFont::Bold);
  EXPECT_EQ(textFont(TextStyle::headline).weight(), QFont::Bold);
  EXPECT_EQ(systemFont(17, QFont::DemiBold).weight(), QFont::Bold);
  EXPECT_GT(textFont(TextStyle::title).pixelSize(), textFont(TextStyle::body).pixelSize());
}

}  // namespace
}  // namespace pendrel
