// SymbolPill: a pill button whose text has a symbol before it, or a small bold one after it, as menu buttons do.
#pragma once

#include <string>

#include "app/ui/kit/buttons.h"

namespace pendrel {

class SymbolPill : public PillButton {
  Q_OBJECT

 public:
  enum class Place { leading, trailing };

  // A prominent pill draws its text and symbol in the card colour on the text colour.
  SymbolPill(const QString& text, std::string symbol, Place place, bool prominent = false, QWidget* parent = nullptr);

  const std::string& symbol() const { return symbol_; }
  Place place() const { return place_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  int textRoom() const override;

 private:
  int symbolSide() const;

  std::string symbol_;
  Place place_;
};

}  // namespace pendrel
