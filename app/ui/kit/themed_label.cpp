// A label recoloured on every appearance switch.
#include "app/ui/kit/themed_label.h"

#include "app/platform/appearance_service.h"

namespace pendrel {

ThemedLabel::ThemedLabel(const QString& text, TextStyle style, ThemeColor color, std::optional<QFont::Weight> weight,
                         QWidget* parent)
    : QLabel(parent), theme_(color) {
  setTextFormat(Qt::PlainText);
  setText(text);
  setFont(textFont(style, weight));
  recolor();
  connect(&AppearanceService::shared(), &AppearanceService::changed, this, &ThemedLabel::recolor);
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
