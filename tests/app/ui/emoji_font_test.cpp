// Emoji drawn in colour, and a ZWJ sequence as one glyph, once the application prefers the colour emoji family.
#include "app/ui/kit/emoji_font.h"

#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QTextLayout>

#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

// The glyphs a line of `text` is shaped into, and the families they come from.
struct EmojiGlyphs {
  qsizetype count = 0;
  QStringList families;
};

EmojiGlyphs emojiGlyphs(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  EmojiGlyphs shaped;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    shaped.count += run.glyphIndexes().size();
    shaped.families << run.rawFont().familyName();
  }
  return shaped;
}

// A label showing `text` in `font`, drawn in `colour`.
QImage drawnIn(const QString& text, const QFont& font, const QColor& colour) {
  ThemedLabel label(text, TextStyle::body, Theme::text);
  label.setFont(font);
  label.setColor(colour);
  label.adjustSize();
  return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The rectangle around the pixels of `image` that differ from its first one, the background.
QRect drawnArea(const QImage& image) {
  QRect drawn;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != image.pixel(0, 0)) drawn |= QRect(x, y, 1, 1);
    }
  }
  return drawn;
}

TEST(EmojiFontTest, EmojiDrawInColourAndAZwjSequenceAsOneGlyph) {
  test::application();
  preferColorEmoji();
  // A size no other test draws at: its fonts are looked up afresh.
  const QFont font = systemFont(61);
  const struct {
    const char* name;
    QString text;
  } cases[] = {
      {"technologist", QString::fromUtf8("\U0001F469\u200D\U0001F4BB")},
      {"laptop", QString::fromUtf8("\U0001F4BB")},
      {"family", QString::fromUtf8("\U0001F46A")},
      {"white flag", QString::fromUtf8("\U0001F3F3")},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    const EmojiGlyphs glyphs = emojiGlyphs(each.text, font);
    EXPECT_EQ(glyphs.count, 1);
    EXPECT_EQ(glyphs.families.join(u',').toLower(), QString::fromLatin1(colorEmojiFamily).toLower());
    // A colour glyph is a picture of its own: the same whatever colour the text is drawn in.
    const QImage red = drawnIn(each.text, font, Qt::red);
    EXPECT_EQ(red, drawnIn(each.text, font, Qt::blue));
    // One picture about an em wide, not two side by side.
    const QRect drawn = drawnArea(red);
    EXPECT_FALSE(drawn.isEmpty());
    EXPECT_LE(drawn.width(), 100) << drawn.width();
  }
}

}  // namespace
}  // namespace pendrel
