// CompactLabel: a symbol and a short text in the rows' compact label style, as a widget.
#pragma once

#include <QWidget>

#include <string>

#include "app/ui/kit/theme.h"

namespace pendrel {

// Sized to its whole text on one line; the colour follows appearance switches.
class CompactLabel : public QWidget {
 public:
  CompactLabel(std::string symbol, const QFont& font, ThemeColor color, QWidget* parent = nullptr);

  QString text() const { return text_; }
  void setText(const QString& text);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string symbol_;
  ThemeColor color_;
  QString text_;
};

}  // namespace pendrel
