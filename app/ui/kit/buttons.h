// The design's two button styles: a capsule pill for text and a circle for a symbol.
#pragma once

#include <QAbstractButton>
#include <QFontMetrics>
#include <string>

namespace pendrel {

// The most room a pill's or a tag's text asks for: about 30 average
// characters. A longer text, a name from outside, ends in "…" there.
int widestPillText(const QFontMetrics& metrics);

// A text button on a capsule 26 high: dark text on the block colour, or the
// card colour on the text colour when prominent. Drawn at 45 % while
// disabled and 70 % while pressed; the whole capsule takes clicks. Its text
// keeps to one line, line breaks shown as spaces, and asks for at most
// about 30 average characters: a longer one, a name from outside, ends in
// "…" and is then the tooltip of a pill that has none.
class PillButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit PillButton(const QString& text, bool prominent = false, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  bool prominent() const { return prominent_; }
  // The opacity the button is drawn with now.
  qreal drawnOpacity() const;
  // The text as drawn at the pill's current width.
  QString shownText() const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // The width the text asks for: its own on one line, up to the bound.
  int textWidth() const;
  // The width left for the text at the pill's current size.
  virtual int textRoom() const;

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
