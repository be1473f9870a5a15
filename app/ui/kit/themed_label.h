// ThemedLabel: a label whose text colour is a theme colour, following appearance switches.
#pragma once

#include <QLabel>

#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

class ThemedLabel : public QLabel {
  Q_OBJECT

 public:
  ThemedLabel(const QString& text, TextStyle style, ThemeColor color, std::optional<QFont::Weight> weight = std::nullopt,
              QWidget* parent = nullptr);

  // One that shows `text` as written, never as rich text, whatever it holds.
  static ThemedLabel* plain(const QString& text, TextStyle style, ThemeColor color,
                            std::optional<QFont::Weight> weight = std::nullopt, QWidget* parent = nullptr);

  void setColor(const QColor& color);

 private:
  void recolor();

  ThemeColor theme_;
  std::optional<QColor> color_;
};

}  // namespace pendrel
