// A label recoloured on every appearance switch, kept to one line and elided unless it wraps.
#include "app/ui/kit/themed_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/display_text.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/wrap_widths.h"

namespace pendrel {

ThemedLabel::ThemedLabel(const QString& text, TextStyle style, ThemeColor color, std::optional<QFont::Weight> weight,
                         QWidget* parent)
    : QLabel(parent), theme_(color) {
  setTextFormat(Qt::PlainText);
  setText(text);
  setFont(textFont(style, weight));
  recolor();
  connect(&AppearanceService::shared(), &AppearanceService::changed, this, &ThemedLabel::recolor);
}

void ThemedLabel::setColor(const QColor& color) {
  color_ = color;
  recolor();
}

void ThemedLabel::recolor() {
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, color_.value_or(theme_.current()));
  setPalette(palette);
}

namespace {

// Plain text drawn by the label itself: not rich, no image, nothing to select.
bool plainText(const QLabel& label) {
  if (!label.pixmap().isNull() || label.text().isEmpty()) return false;
  if (label.textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) return false;
  return label.textFormat() == Qt::PlainText ||
         (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(label.text()));
}

// Lays the text out at `width` with the wrap mode; the total height, and whether a line came out wider.
std::pair<int, bool> layOut(QTextLayout& layout, int width, QTextOption::WrapMode mode) {
  QTextOption option = layout.textOption();
  option.setWrapMode(mode);
  layout.setTextOption(option);
  layout.beginLayout();
  qreal height = 0;
  bool wider = false;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, height));
    height += line.height();
    wider = wider || line.naturalTextWidth() > width;
  }
  layout.endLayout();
  return {int(std::ceil(height)), wider};
}

// A label's text as a layout reads it: a line feed starts a new line.
QString laidOutText(const QString& text) { return QString(text).replace(u'\n', QChar::LineSeparator); }


}  // namespace

void showAsFigure(ThemedLabel& label) {
  label.setFont(withTabularDigits(label.font()));
  label.setElideMode(Qt::ElideNone);
}

void ThemedLabel::setElideMode(Qt::TextElideMode mode) {
  elideMode_ = mode;
  updateGeometry();
  update();
}

bool ThemedLabel::oneLined() const { return !wordWrap() && plainText(*this); }

bool ThemedLabel::wrapsPlain() const { return wordWrap() && plainText(*this); }

const ThemedLabel::Wrap& ThemedLabel::wrapAt(int width) const {
  if (wrap_.width == width && wrap_.text == text() && wrap_.font == font()) return wrap_;
  QTextLayout layout(laidOutText(text()), font());
  const auto [height, wider] = layOut(layout, width, QTextOption::WordWrap);
  wrap_ = {text(), font(), width, wider, wider ? layOut(layout, width, QTextOption::WrapAtWordBoundaryOrAnywhere).first : height};
  return wrap_;
}

int ThemedLabel::heightForWidth(int width) const {
  if (!wrapsPlain()) return QLabel::heightForWidth(width);
  const QMargins chrome = contentsMargins();
  const int inset = 2 * margin();
  const Wrap& wrap = wrapAt(width - chrome.left() - chrome.right() - inset - std::max(indent(), 0));
  if (!wrap.anywhere) return QLabel::heightForWidth(width);
  return wrap.height + chrome.top() + chrome.bottom() + inset;
}

void ThemedLabel::paintWrapped(QPainter& painter) const {
  const QRect area = textRect();
  QTextLayout layout(laidOutText(text()), font());
  layOut(layout, area.width(), QTextOption::WrapAtWordBoundaryOrAnywhere);
  const int align = QStyle::visualAlignment(layoutDirection(), alignment());
  const qreal height = layout.boundingRect().height();
  qreal top = area.top();
  if (align & Qt::AlignVCenter) top += (area.height() - height) / 2;
  if (align & Qt::AlignBottom) top += area.height() - height;
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    qreal left = area.left();
    if (align & Qt::AlignHCenter) left += (area.width() - line.naturalTextWidth()) / 2;
    if (align & Qt::AlignRight) left += area.width() - line.naturalTextWidth();
    line.draw(&painter, QPointF(left - line.x(), top));
  }
}

QRect ThemedLabel::textRect() const {
  const int inset = margin();
  QRect area = contentsRect().adjusted(inset, inset, -inset, -inset);
  // As QLabel places an indented text: on the side its alignment puts it.
  const int shift = indent() < 0 ? 0 : indent();
  if (alignment() & Qt::AlignLeft) area.setLeft(area.left() + shift);
  if (alignment() & Qt::AlignRight) area.setRight(area.right() - shift);
  return area;
}

void ThemedLabel::setKeptTail(qsizetype characters) {
  keptTail_ = characters;
  update();
}

QString ThemedLabel::shownText() const {
  if (!oneLined()) return text();
  const QString line = oneLine(text());
  if (elideMode_ == Qt::ElideNone) return line;
  const QFontMetrics metrics = fontMetrics();
  const int room = textRect().width();
  if (keptTail_ <= 0 || keptTail_ >= line.size() || metrics.horizontalAdvance(line) <= room) {
    return metrics.elidedText(line, elideMode_, room);
  }
  const QString tail = line.right(keptTail_);
  const int headRoom = room - metrics.horizontalAdvance(tail);
  // Too narrow for the tail as well: the whole line elides as any other.
  if (headRoom < metrics.horizontalAdvance(QStringLiteral("W\u2026"))) return metrics.elidedText(line, elideMode_, room);
  return metrics.elidedText(line.left(line.size() - keptTail_), elideMode_, headRoom) + tail;
}

bool ThemedLabel::elided() const { return oneLined() && shownText() != oneLine(text()); }

QSize ThemedLabel::sizeHint() const {
  if (wrapsPlain()) {
    // QLabel asks for the width of its longest word, however long.
    const QSize natural = QLabel::sizeHint();
    const int widest = fontMetrics().averageCharWidth() * WrapWidths::widestCharacters + contentsMargins().left() +
                       contentsMargins().right() + 2 * margin();
    if (natural.width() <= widest) return natural;
    return {widest, heightForWidth(widest)};
  }
  if (!oneLined() || oneLine(text()) == text()) return QLabel::sizeHint();
  // Measured as the one line it shows: as wide as that line, as high as the text less its other lines.
  const QFontMetrics metrics = fontMetrics();
  const QMargins chrome = contentsMargins();
  const QSize natural = QLabel::sizeHint();
  const int extraLines = int(text().count(u'\n'));
  return {metrics.horizontalAdvance(oneLine(text())) + chrome.left() + chrome.right() + 2 * margin() +
              std::max(indent(), 0),
          natural.height() - extraLines * metrics.lineSpacing()};
}

QSize ThemedLabel::minimumSizeHint() const {
  if (wrapsPlain()) {
    const QSize natural = QLabel::minimumSizeHint();
    const int narrowest = fontMetrics().averageCharWidth() * WrapWidths::narrowestCharacters + contentsMargins().left() +
                          contentsMargins().right() + 2 * margin();
    if (natural.width() <= narrowest) return natural;
    return {narrowest, heightForWidth(narrowest)};
  }
  if (!oneLined()) return QLabel::minimumSizeHint();
  const QSize natural = sizeHint();
  if (elideMode_ == Qt::ElideNone) return natural;
  const int whole = fontMetrics().horizontalAdvance(oneLine(text()));
  const int ellipsis = fontMetrics().horizontalAdvance(QStringLiteral("\u2026"));
  return {natural.width() - whole + std::min(whole, ellipsis), natural.height()};
}

bool ThemedLabel::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && elided()) {
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), plainToolTip(text()), this);
    return true;
  }
  return QLabel::event(event);
}

void ThemedLabel::paintEvent(QPaintEvent* event) {
  if (wrapsPlain() && wrapAt(textRect().width()).anywhere) {
    QPainter painter(this);
    drawFrame(&painter);
    return paintWrapped(painter);
  }
  // A text that fits draws as any label's does.
  if (!oneLined() || (!elided() && oneLine(text()) == text())) return QLabel::paintEvent(event);
  QPainter painter(this);
  drawFrame(&painter);
  const int align = QStyle::visualAlignment(layoutDirection(), alignment());
  style()->drawItemText(&painter, textRect(), align | Qt::TextSingleLine, palette(), isEnabled(), shownText(),
                        foregroundRole());
}

}  // namespace pendrel
