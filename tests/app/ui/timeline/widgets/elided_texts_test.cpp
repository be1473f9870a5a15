// Elided texts: the kept cut of a text is the one its font and width give, whichever cuts of it came before.
#include "app/ui/timeline/elided_texts.h"

#include <gtest/gtest.h>

#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

TEST(ElidedTextsTest, KeptCutsAreThoseOfTheirFontAndWidth) {
  test::application();
  QFont small;
  small.setPointSize(9);
  QFont bold = small;
  bold.setWeight(QFont::DemiBold);
  QFont large = small;
  large.setPointSize(15);
  struct Case {
    std::string text;
    const QFont* font;
    double width;
  };
  // The same texts again and again in other fonts and widths, and twice over, so most come from what is kept.
  const std::string title = "Client 03 project 2 \xc2\xb7 Code";
  const Case cases[] = {
      {title, &small, 60},     {title, &bold, 60},  {title, &large, 60},    {title, &small, 60.5},
      {title, &small, 400},    {title, &small, 0},  {"", &small, 60},       {"Z\xc3\xbcrich", &bold, 20},
      {"Z\xc3\xbcrich", &bold, 200}, {title, &bold, 61}, {"Terminal", &large, 30}, {"Terminal", &small, 30},
  };
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      const QFontMetricsF metrics(*c.font);
      SCOPED_TRACE(c.text + " at " + std::to_string(c.width) + " in " + c.font->key().toStdString());
      EXPECT_EQ(ElidedTexts::cut(c.text, *c.font, metrics, c.width),
                metrics.elidedText(QString::fromStdString(c.text), Qt::ElideRight, c.width));
    }
  }
}

}  // namespace
}  // namespace pendrel
