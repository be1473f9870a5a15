// ThemedLabel: a label of plain text whose colour is a theme colour, following appearance switches.
#pragma once

#include <QLabel>

#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

// Unless it wraps, shows rich text or an image, or can be selected, a
// themed label keeps to one line: line breaks show as spaces, a text wider
// than the label ends in "…", and the whole text is then its tooltip. It may
// narrow down to the "…", so a long name never widens what holds it. A
// plain label that wraps breaks a word longer than its width anywhere.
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
  // Where a one-line text that does not fit loses its characters; the end by
  // default. Qt::ElideNone keeps it whole, as a figure beside a name must be:
  // the label then asks for its whole width as its least.
  void setElideMode(Qt::TextElideMode mode);
  // The last `characters` of the text always show whole, the part before
  // them eliding instead: a name followed by its period keeps the period.
  void setKeptTail(qsizetype characters);

  // What the label draws now: its text, or the one-line and elided form.
  QString shownText() const;
  bool elided() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  int heightForWidth(int width) const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void recolor();
  bool oneLined() const;
  bool wrapsPlain() const;
  QRect textRect() const;
  // The wrapped text's height at `width`, and whether a word longer than the width made it break inside words.
  struct Wrap {
    QString text;
    QFont font;
    int width = -1;
    bool anywhere = false;
    int height = 0;
  };
  const Wrap& wrapAt(int width) const;
  void paintWrapped(QPainter& painter) const;

  ThemeColor theme_;
  std::optional<QColor> color_;
  Qt::TextElideMode elideMode_ = Qt::ElideRight;
  qsizetype keptTail_ = 0;
  mutable Wrap wrap_;
};

// Makes `label` a figure beside a name (an amount, tokens, a duration):
// digits of equal width, and always whole, so that the name beside it
// shortens instead.
void showAsFigure(ThemedLabel& label);

}  // namespace pendrel
