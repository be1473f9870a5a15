// A label recoloured on every appearance switch.
#include "app/ui/kit/themed_label.h"

#include "app/platform/appearance_service.h"

namespace pendrel {

ThemedLabel::ThemedLabel(const QString& text, TextStyle style, ThemeColor color, std::optional<QFont::Weight> weight,
                         QWidget* parent)
    : QLabel(text, parent), theme_(color) {
  setFont(textFont(style, weight));
  recolor();
  connect(&AppearanceService::shared(), &AppearanceService::changed, this, &ThemedLabel::recolor);
}

ThemedLabel* ThemedLabel::plain(const QString& text, TextStyle style, ThemeColor color,
                                std::optional<QFont::Weight> weight, QWidget* parent) {
  auto* label = new ThemedLabel(text, style, color, weight, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

void ThemedLabel::setColor(const QColor& color) {
  color_ = color;
  recolor();
}

void ThemedLabel::recolor() {
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, color_.value_or(theme_.current()));
  setPalette(palette);
}

}  // namespace pendrel
