// DiaryMarkdownView: a diary text shown as its blocks, with escaped rich text and https links through the URL opener.
#pragma once

#include <QLabel>
#include <QWidget>

#include <string>

#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

// A wrapping, selectable label of rich text made only by the diary's own
// inline reader (never Qt's Markdown or auto-detection); a link it holds
// opens through the URL opener, which opens https only.
QLabel* diaryTextLabel(const std::string& html, const QFont& font, ThemeColor color, QWidget* parent);

class DiaryMarkdownView : public QWidget {
  Q_OBJECT

 public:
  explicit DiaryMarkdownView(const std::string& text, int size = 14, QWidget* parent = nullptr);

  // The reading width for a font size: 65 times the width of "0", rounded.
  static int measure(int size = 14);
};

}  // namespace pendrel
