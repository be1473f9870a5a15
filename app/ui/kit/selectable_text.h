// SelectableText: wrapped plain text the user can select and copy, breaking a word longer than its width anywhere.
#pragma once

#include <QTextEdit>
#include <optional>

#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

// A selectable label that keeps outside text whole: a QLabel one can select
// from wraps only at word boundaries, so a long path or token would widen
// what holds it or be cut at its edge. This one breaks such a word anywhere,
// is exactly as high as its text at the width a layout gives it, and never
// asks to be wider than about 80 average characters. The text shows as
// written, never as rich text, and a copy holds the characters as given.
class SelectableText : public QTextEdit {
  Q_OBJECT

 public:
  SelectableText(const QString& text, TextStyle style, ThemeColor color, std::optional<QFont::Weight> weight = std::nullopt,
                 QWidget* parent = nullptr);

  QString text() const { return text_; }
  void setText(const QString& text);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void changeEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;

 private:
  void recolor();
  // The text's width on one line per paragraph, as wide as it asks to be at most.
  int naturalWidth() const;
  // Measures that hold until the text or the font changes.
  void forgetMeasures();
  int boundedWidth(int characters) const;

  QString text_;
  ThemeColor theme_;
  // The last height measured, by width: layouts ask for the same width many times.
  mutable std::pair<int, int> measured_{-1, 0};
  // The text's width on one line per paragraph: layouts ask for the size hint many times.
  mutable std::optional<int> natural_;
};

}  // namespace pendrel
