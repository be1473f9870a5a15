// DiaryTextBlock: a wrapping, selectable text that is laid out once per width, for the many texts of the Diary page.
#pragma once

#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <utility>
#include <vector>

#include "app/ui/kit/theme.h"

namespace pendrel {

// One text, plain or rich, that wraps at word boundaries to its width, and
// inside a word longer than the width, and takes its full height. Each
// grapheme cluster draws at most its first few code units (the text kept is
// whole). It keeps a single document and remembers the height
// for each width it was asked about, so the page's nested layouts measure it
// without laying it out again; the text is laid out anew only for a width it
// has not seen, or after its text or font changed. The text can
// be selected with the mouse and copied; pressing a link emits `linkActivated`
// and opens nothing itself.
class DiaryTextBlock : public QWidget {
  Q_OBJECT

 public:
  // `spacing` is the space added between two lines, in pixels.
  DiaryTextBlock(const QString& text, Qt::TextFormat format, const QFont& font, ThemeColor color, qreal spacing = 0,
                 QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  Qt::TextFormat textFormat() const { return format_; }
  void setText(const QString& text, Qt::TextFormat format);
  QString selectedText() const;
  // How many times the text was laid out since it was made.
  int layouts() const { return layouts_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void linkActivated(const QString& url);

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void fill();
  void forget();
  // Lays the text out at `width` unless it already is.
  void layOut(int width) const;
  int position(const QPointF& point) const;
  void select(const QTextCursor& selection);
  void selectAll();
  void copy() const;

  QString text_;
  Qt::TextFormat format_;
  ThemeColor color_;
  qreal spacing_;
  mutable QTextDocument document_;
  mutable int laidOutAt_ = -1;
  mutable int layouts_ = 0;
  // Heights by width, the latest last; a few, since a page asks at only a few widths.
  mutable std::vector<std::pair<int, int>> heights_;
  QTextCursor selection_;
  QString pressedLink_;
  bool dragged_ = false;
};

}  // namespace pendrel
