// ThemedLabel: a label of plain text whose colour is a theme colour, following appearance switches.
#pragma once

#include <QLabel>

#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

class ThemedLabel : public QLabel {
  Q_OBJECT

 public:
  // Shows `text`, and whatever is set later, as written, never as rich
  // text: names and messages from the ledger or an agent may hold "<b>". A
  // view that wants markup builds it from escaped parts and sets
  // Qt::RichText itself.
  ThemedLabel(const QString& text, TextStyle style, ThemeColor color, std::optional<QFont::Weight> weight = std::nullopt,
              QWidget* parent = nullptr);

  void setColor(const QColor& color);

 private:
  void recolor();

  ThemeColor theme_;
  std::optional<QColor> color_;
};

}  // namespace pendrel
