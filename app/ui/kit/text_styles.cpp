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

QFont::Weight installedWeight(QFont::Weight weight) {
  if (weight == QFont::Medium) return QFont::Normal;
  if (weight == QFont::DemiBold) return QFont::Bold;
  return weight;
}

}  // namespace

QFont textFont(TextStyle style, std::optional<QFont::Weight> weight) {
  const Style chosen = styleOf(style);
  return systemFont(chosen.size, weight.value_or(chosen.weight));
}

QFont systemFont(int size, QFont::Weight weight) {
  QFont font = QGuiApplication::font();
  font.setPixelSize(size);
  font.setWeight(installedWeight(weight));
  return font;
}

QFont monospacedFont(int size, QFont::Weight weight) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(size);
  font.setWeight(installedWeight(weight));
  return font;
}

QFont withTabularDigits(QFont font) {
  font.setFamilies({QStringLiteral("DejaVu Sans")});
  return font;
}

}  // namespace pendrel
