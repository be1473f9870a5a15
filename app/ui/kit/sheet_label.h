// ElidedLabel: a label that keeps to a number of lines and cuts its text with an ellipsis instead of growing.
#pragma once

#include <QLabel>

namespace pendrel {

// Shows as much of its text as fits in `maxLines` lines of its width, cutting
// at the end or in the middle with "…". Its lines break where the width asks
// only: a line break in the text shows as a space. Its size hints follow the
// whole text, so cutting never changes the layout it sits in.
class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  ElidedLabel(const QString& text, Qt::TextElideMode mode, int maxLines = 1, QWidget* parent = nullptr);

  const QString& fullText() const { return fullText_; }
  void setFullText(const QString& text);
  // The text as shown at the label's current width.
  QString shownText() const { return text(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return maxLines_ > 1; }
  int heightForWidth(int width) const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool fits(const QString& text, int width) const;
  int linesFor(const QString& text, int width) const;
  void refit();

  QString fullText_;
  Qt::TextElideMode mode_;
  int maxLines_;
};

}  // namespace pendrel
