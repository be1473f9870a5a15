// Sizes and default weights of the text styles.
#include "app/ui/kit/text_styles.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace pendrel {

namespace {

struct Style {
  int size;
  QFont::Weight weight;
};

Style styleOf(TextStyle style) {
  switch (style) {
    case TextStyle::largeTitle: return {26, QFont::Normal};
    case TextStyle::title: return {22, QFont::Normal};
    case TextStyle::title2: return {17, QFont::Normal};
    case TextStyle::title3: return {15, QFont::Normal};
    case TextStyle::headline: return {13, QFont::DemiBold};
    case TextStyle::body: return {13, QFont::Normal};
    case TextStyle::callout: return {12, QFont::Normal};
    case TextStyle::subheadline: return {11, QFont::Normal};
    case TextStyle::footnote: return {10, QFont::Normal};
    case TextStyle::caption: return {10, QFont::Normal};
    case TextStyle::caption2: return {10, QFont::Normal};
  }
  return {13, QFont::Normal};
}

QFont::Weight drawnWeight(QFont::Weight weight) {
  if (weight == QFont::Medium) return QFont::Normal;
  if (weight == QFont::DemiBold) return QFont::Bold;
  return weight;
}

}  // namespace

QFont textFont(TextStyle style, std::optional<QFont::Weight> weight) {
  const Style chosen = styleOf(style);
  QFont font = QGuiApplication::font();
  font.setPixelSize(chosen.size);
  font.setWeight(weight.value_or(chosen.weight));
  return font;
}

QFont systemFont(int pixelSize, QFont::Weight weight) {
  QFont font = QGuiApplication::font();
  font.setPixelSize(pixelSize);
  font.setWeight(drawnWeight(weight));
  return font;
}

QFont monospacedFont(int pixelSize, QFont::Weight weight) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(pixelSize);
  font.setWeight(drawnWeight(weight));
  return font;
}

}  // namespace pendrel
