// The design's two button styles: a capsule pill for text and a circle for a symbol.
#pragma once

#include <QAbstractButton>
#include <string>

namespace pendrel {

// A text button on a capsule 26 high: dark text on the block colour, or the
// card colour on the text colour when prominent. Drawn at 45 % while
// disabled and 70 % while pressed; the whole capsule takes clicks.
class PillButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit PillButton(const QString& text, bool prominent = false, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  bool prominent() const { return prominent_; }
  // The opacity the button is drawn with now.
  qreal drawnOpacity() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool prominent_;
};

// A symbol centred in a circle 26 across, on the block colour or, when dark,
// on the selected-sidebar colour with a white symbol. Drawn at 70 % while
// pressed, whatever its enabled state.
class CircleButton : public QAbstractButton {
  Q_OBJECT

 public:
  // `title` is the button's accessible name; only the symbol is shown.
  CircleButton(std::string symbol, const QString& title, bool dark = false, QWidget* parent = nullptr);

  QSize sizeHint() const override { return {26, 26}; }
  qreal drawnOpacity() const { return isDown() ? 0.7 : 1.0; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string symbol_;
  bool dark_;
};

}  // namespace pendrel
