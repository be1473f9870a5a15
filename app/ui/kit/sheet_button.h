// SheetButton: the buttons of a sheet's footer, of its fields and of the settings cards.
#pragma once

#include <QAbstractButton>

#include <string>

#include "app/ui/kit/theme.h"

namespace pendrel {

// A text button exactly 32 high on a rounded rectangle of radius 10. A primary
// button is white on the accent (at 35 % while disabled); a secondary one is
// the text colour on the soft fill; link and destructive buttons have no fill
// and draw in the accent and the recording red. Every kind but primary draws
// muted text while disabled. The whole rectangle takes clicks, and the button
// is drawn at 75 % while held down.
class SheetButton : public QAbstractButton {
  Q_OBJECT

 public:
  enum class Kind { primary, secondary, link, destructive };

  SheetButton(const QString& text, Kind kind, QWidget* parent = nullptr);

  Kind kind() const { return kind_; }
  // A symbol drawn before the text in the text's colour; its name is also the "symbol" property.
  void setSymbol(std::string symbol);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  // What the button draws in its current state: the text, the fill (none for
  // link and destructive) and the opacity of the whole button.
  QColor textColor() const;
  std::optional<QColor> fillColor() const;
  qreal drawnOpacity() const { return isDown() ? 0.75 : 1.0; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int inset() const;

  Kind kind_;
  std::string symbol_;
};

}  // namespace pendrel
