// The project tag's texts, colours and drawing, and the compact label's layout.
#include "app/ui/kit/project_tag.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <cmath>
#include <QPainter>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"
#include "tests/app/qt_application.h"
#include "tests/app/ui/tool_tip_text.h"

namespace pendrel {
namespace {

class ProjectTagTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::application();
    AppearanceService::shared().force(true);
  }
  void TearDown() override { AppearanceService::shared().force(std::nullopt); }
};

QImage drawn(const ProjectTag& tag) {
  QImage image(tag.size() + QSize(2, 2), QImage::Format_ARGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  tag.paint(painter, {1, 1});
  return image;
}

TEST_F(ProjectTagTest, TextsAndColours) {
  struct Case {
    std::optional<QString> client;
    std::optional<QString> project;
    QString text;
  };
  const Case cases[] = {
      {"Acme", "Website", "Acme / Website"},
      {std::nullopt, "Website", "Website"},
      {"Acme", std::nullopt, "Unassigned"},
      {std::nullopt, std::nullopt, "Unassigned"},
  };
  for (const Case& c : cases) {
    const ProjectTag tag(c.client, c.project);
    EXPECT_EQ(tag.text(), c.text);
    EXPECT_EQ(tag.unassigned(), !c.project);
    if (c.project) {
      EXPECT_EQ(tag.textColor(), ProjectColor::color(c.project));
      QColor tint = ProjectColor::color(c.project);
      tint.setAlphaF(0.14f);
      EXPECT_EQ(tag.fill(), tint);
    } else {
      EXPECT_EQ(tag.textColor(), Theme::secondary.current());
      EXPECT_EQ(tag.fill().alpha(), 0);
    }
  }
}

TEST_F(ProjectTagTest, ALongNameIsMeasuredWholeAndItsViewEndsInAnEllipsisWithTheWholeAsItsTooltip) {
  const QString name(120, QChar('w'));
  const ProjectTag tag("Acme", name);
  const QFontMetrics metrics(ProjectTag::font());
  EXPECT_EQ(tag.size().width(), metrics.horizontalAdvance("Acme / " + name) + 12);
  EXPECT_EQ(tag.size().height(), metrics.height() + 4);
  ProjectTagView view("Acme", name);
  // The view leaves the row room for the text beside it.
  EXPECT_LT(view.sizeHint().width(), tag.size().width());
  EXPECT_EQ(view.sizeHint().height(), tag.size().height());
  EXPECT_EQ(test::toolTipText(view.toolTip()), "Acme / " + name);
  EXPECT_EQ(view.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

TEST_F(ProjectTagTest, UnassignedWorkHasADashedBorderAndNoFill) {
  const QImage image = drawn(ProjectTag(std::nullopt, std::nullopt));
  // Along the top edge, half a pixel in: dashes alternate with gaps.
  const int y = 1;
  int changes = 0;
  bool lit = false;
  for (int x = image.width() / 3; x < 2 * image.width() / 3; ++x) {
    const bool now = image.pixelColor(x, y).red() > 20;
    if (now != lit) ++changes;
    lit = now;
  }
  EXPECT_GE(changes, 4);
  // Inside, between the text and the edge, the background shows through.
  EXPECT_EQ(image.pixelColor(4, image.height() / 2), QColor(Qt::black));
}

TEST_F(ProjectTagTest, AProjectTagIsFilledWithItsTint) {
  const ProjectTag tag("Acme", "Website");
  const QImage image = drawn(tag);
  const QColor inside = image.pixelColor(4, image.height() / 2);
  const QColor expected = tag.textColor();
  // 14 % of the colour over black.
  EXPECT_NEAR(inside.red(), expected.red() * 0.14, 3);
  EXPECT_NEAR(inside.green(), expected.green() * 0.14, 3);
  EXPECT_NEAR(inside.blue(), expected.blue() * 0.14, 3);
}

TEST_F(ProjectTagTest, CompactLabelsPutTheSymbolFourPixelsBeforeTheText) {
  EXPECT_TRUE(Symbols::exists("arrow.up.right"));
  const QFont font = ProjectTag::font();
  const QSize size = CompactLabelStyle::size("Open chat", font);
  EXPECT_EQ(size.width(), CompactLabelStyle::symbolSize(font) + 4 +
                              static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance("Open chat"))));
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  CompactLabelStyle::paint(painter, QRectF(QPointF(0, 0), size), "arrow.up.right", "Open chat", font, Qt::white);
  painter.end();
  int symbolPixels = 0;
  for (int x = 0; x < CompactLabelStyle::symbolSize(font); ++x) {
    for (int y = 0; y < size.height(); ++y) symbolPixels += image.pixelColor(x, y).red() > 100 ? 1 : 0;
  }
  EXPECT_GT(symbolPixels, 3);
}

TEST_F(ProjectTagTest, CompactLabelsAreWideEnoughForTheirWholeText) {
  // Widths of fractional glyph advances: a size rounded down clips the last letters.
  const QFont fonts[] = {ProjectTag::font(), textFont(TextStyle::callout), textFont(TextStyle::caption)};
  const QString texts[] = {"Open chat", "3 commits", "1 pull request", "1,234 pull requests", "12 min", "Wednesday"};
  for (const QFont& font : fonts) {
    for (const QString& text : texts) {
      const QSize size = CompactLabelStyle::size(text, font);
      const int textWidth = size.width() - CompactLabelStyle::symbolSize(font) - CompactLabelStyle::spacing;
      EXPECT_GE(textWidth, QFontMetricsF(font).horizontalAdvance(text)) << text.toStdString();
      EXPECT_EQ(QFontMetrics(font).elidedText(text, Qt::ElideRight, textWidth), text) << text.toStdString();
    }
  }
}

}  // namespace
}  // namespace pendrel
