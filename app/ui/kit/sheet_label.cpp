// Fitting a label's text into its width and line count.
#include "app/ui/kit/sheet_label.h"

#include <QEvent>
#include <climits>

#include "app/ui/kit/display_text.h"

namespace pendrel {

namespace {

const QChar ellipsis(0x2026);

}  // namespace

ElidedLabel::ElidedLabel(const QString& text, Qt::TextElideMode mode, int maxLines, QWidget* parent)
    : QLabel(parent), fullText_(text), mode_(mode), maxLines_(std::max(1, maxLines)) {
  setTextFormat(Qt::PlainText);
  setWordWrap(maxLines_ > 1);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QLabel::setText(oneLine(text));
}

void ElidedLabel::setFullText(const QString& text) {
  fullText_ = text;
  updateGeometry();
  refit();
}

int ElidedLabel::linesFor(const QString& text, int width) const {
  const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, std::max(1, width), INT_MAX), Qt::TextWordWrap, text);
  return std::max(1, (bounds.height() + fontMetrics().lineSpacing() / 2) / fontMetrics().lineSpacing());
}

bool ElidedLabel::fits(const QString& text, int width) const {
  const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, std::max(1, width), INT_MAX), Qt::TextWordWrap, text);
  return bounds.width() <= width && linesFor(text, width) <= maxLines_;
}

QSize ElidedLabel::sizeHint() const {
  const QMargins margins = contentsMargins();
  return {fontMetrics().horizontalAdvance(oneLine(fullText_)) + margins.left() + margins.right(),
          fontMetrics().height() + margins.top() + margins.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const {
  const QMargins margins = contentsMargins();
  return {fontMetrics().horizontalAdvance(ellipsis) + margins.left() + margins.right(),
          fontMetrics().height() + margins.top() + margins.bottom()};
}

int ElidedLabel::heightForWidth(int width) const {
  const QMargins margins = contentsMargins();
  const int lines = std::min(maxLines_, linesFor(oneLine(fullText_), width - margins.left() - margins.right()));
  return fontMetrics().height() + (lines - 1) * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  refit();
}

void ElidedLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) refit();
}

void ElidedLabel::refit() {
  const int width = contentsRect().width();
  if (maxLines_ == 1) {
    QLabel::setText(elidedLine(fontMetrics(), fullText_, width, mode_));
    return;
  }
  // Lines break only where the width asks: a line feed in a name is a space.
  const QString text = oneLine(fullText_);
  if (fits(text, width)) {
    QLabel::setText(text);
    return;
  }
  // The most characters that still fit, kept from the end, the middle's two sides or the start.
  const auto cut = [&](qsizetype kept) {
    switch (mode_) {
      case Qt::ElideLeft: return ellipsis + text.right(kept);
      case Qt::ElideMiddle: return text.left(kept - kept / 2) + ellipsis + text.right(kept / 2);
      case Qt::ElideRight:
      case Qt::ElideNone: break;
    }
    return text.left(kept) + ellipsis;
  };
  qsizetype low = 0;
  qsizetype high = text.size() - 1;
  while (low < high) {
    const qsizetype middle = (low + high + 1) / 2;
    if (fits(cut(middle), width)) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  QLabel::setText(cut(low));
}

}  // namespace pendrel
