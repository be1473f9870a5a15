// The small pieces the main window's pages are built of: rules, labels, link buttons, symbol buttons and the locale.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <optional>
#include <string>

#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"

class QLabel;
class QVBoxLayout;

namespace pendrel {

class ThemedLabel;

// The ICU name of the user's locale ("en_US"), for the display texts.
std::string displayLocale();

QString qText(const std::string& text);

// The instant (Unix milliseconds) in the abbreviated date and short time styles of the user's locale and zone.
std::string localDateTime(double millis);

// A horizontal hairline the width of its column.
QWidget* divider(QWidget* parent = nullptr);
// A vertical hairline `height` high, between the cells of a figure band.
QWidget* verticalDivider(int height, QWidget* parent = nullptr);

// A plain-text label in the style and colour.
ThemedLabel* textLabel(const QString& text, TextStyle style, ThemeColor color,
                       std::optional<QFont::Weight> weight = std::nullopt, QWidget* parent = nullptr);

// A borderless button showing only a symbol in the secondary colour; `title` is its accessible name.
class SymbolButton : public QAbstractButton {
  Q_OBJECT

 public:
  SymbolButton(std::string symbol, const QString& title, QWidget* parent = nullptr);

  const std::string& symbol() const { return symbol_; }
  QSize sizeHint() const override { return {18, 18}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string symbol_;
};

// A column layout on the widget with no margins, the spacing, its items at the top.
QVBoxLayout* stacked(QWidget* widget, int spacing);

// A filled circle of the colour, `size` across.
class ColorDot : public QWidget {
 public:
  ColorDot(QColor color, int size, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
};

// A label showing a symbol; its name is the "symbol" property.
QLabel* symbolLabel(const std::string& symbol, ThemeColor color, int size, QWidget* parent = nullptr);

}  // namespace pendrel

namespace pendrel {

// A surface filled with a theme colour in a rounded rectangle of `radius` (0 for square corners).
class RoundedFill : public QWidget {
  Q_OBJECT

 public:
  RoundedFill(ThemeColor color, qreal radius, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ThemeColor color_;
  qreal radius_;
};

}  // namespace pendrel
