// Loading the pages' fonts ahead of their first use.
#include "app/ui/kit/font_warmup.h"

#include <QFontMetricsF>
#include <QTimer>

#include <algorithm>

#include "app/ui/kit/heading_label.h"
#include "app/ui/kit/summary_sentence.h"
#include "app/ui/kit/text_styles.h"

namespace pendrel {

std::vector<QFont> pageFonts() {
  std::vector<int> sizes{pageTitleSize, sectionTitleSize, SummarySentence::textSize};
  for (const TextStyle style : allTextStyles) sizes.push_back(textFont(style).pixelSize());
  // Regular text in the system family is what the window's own bars were built with, so it comes last;
  // headings, figures and emphasis come first.
  std::vector<QFont> fonts;
  const auto add = [&fonts](const QFont& font) {
    if (std::find(fonts.begin(), fonts.end(), font) == fonts.end()) fonts.push_back(font);
  };
  for (const int size : sizes) add(systemFont(size, QFont::Bold));
  for (const int size : sizes) add(withTabularDigits(systemFont(size, QFont::Bold)));
  for (const int size : sizes) add(withTabularDigits(systemFont(size, QFont::Normal)));
  for (const int size : sizes) add(systemFont(size, QFont::Normal));
  return fonts;
}

void warmFonts(std::vector<QFont> fonts, QObject* owner) {
  // Letters, figures and the signs of amounts and times: the text a page mostly shows.
  static const QString sample = QStringLiteral("Overview 0123456789 $%.,:\u2026 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz");
  if (fonts.empty()) return;
  std::reverse(fonts.begin(), fonts.end());
  auto* step = new QTimer(owner);
  QObject::connect(step, &QTimer::timeout, step, [step, pending = std::move(fonts)]() mutable {
    QFontMetricsF(pending.back()).horizontalAdvance(sample);
    pending.pop_back();
    if (!pending.empty()) return;
    step->stop();
    step->deleteLater();
  });
  step->start(0);
}

}  // namespace pendrel
