// DiaryMarkdownView: a diary text shown as its blocks, with escaped rich text and https links through the URL opener.
#pragma once

#include <QWidget>

#include <string>

#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

class DiaryTextBlock;

// Extra space between the lines of a diary text, in pixels.
inline constexpr qreal diaryLineSpacing = 4;

// A wrapping, selectable text of rich text made only by the diary's own
// inline reader (never Qt's Markdown or auto-detection), its lines spaced
// apart; a link it holds opens through the URL opener, which opens https only.
DiaryTextBlock* diaryTextLabel(const std::string& html, const QFont& font, ThemeColor color, QWidget* parent);

class DiaryMarkdownView : public QWidget {
  Q_OBJECT

 public:
  explicit DiaryMarkdownView(const std::string& text, int size = 14, QWidget* parent = nullptr);

  // The reading width for a font size: 65 times the width of "0", rounded.
  static int measure(int size = 14);
};

}  // namespace pendrel
