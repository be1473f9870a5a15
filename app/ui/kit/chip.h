// Chip: a short tinted label on one line, with an optional coloured dot before it.
#pragma once

#include <QWidget>
#include <optional>

#include "app/ui/kit/theme.h"

namespace pendrel {

class Chip : public QWidget {
  Q_OBJECT

 public:
  explicit Chip(const QString& text, Theme::Tint tint = Theme::Tint::neutral, std::optional<QColor> dot = std::nullopt,
                QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // Where the dot and the text are drawn in the chip's current size; no dot gives an empty rectangle.
  QRectF dotRect() const;
  QRectF textRect() const;
  // The text as drawn, cut at the end with an ellipsis when the chip is too narrow.
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  Theme::Tint tint_;
  std::optional<QColor> dot_;
};

}  // namespace pendrel
