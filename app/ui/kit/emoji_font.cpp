// The colour emoji family named as the first substitute of the application's text families.
#include "app/ui/kit/emoji_font.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>

#include "app/ui/kit/text_styles.h"

namespace pendrel {

// Left to fontconfig's order, a character missing from the text font is looked up in a monochrome symbol font
// before the emoji font: 💻 draws in black, and the parts of 👩‍💻 come from two fonts and are never joined. A
// family's substitutes are tried before any other fallback, so each family text is drawn in gets the emoji one.
// Substitutes are looked up under the name asked for, and the system font's is an alias ("Sans Serif") that only
// fontconfig resolves: the application font names the family it resolves to instead, which draws the same.
void preferColorEmoji() {
  QFont font = QGuiApplication::font();
  font.setFamily(QFontInfo(font).family());
  QGuiApplication::setFont(font);
  const QString emoji = QString::fromLatin1(colorEmojiFamily);
  for (const QString& family : {font.family(), withTabularDigits(font).family()}) {
    if (!QFont::substitutes(family).contains(emoji)) QFont::insertSubstitution(family, emoji);
  }
}

}  // namespace pendrel
