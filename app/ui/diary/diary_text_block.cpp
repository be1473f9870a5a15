// DiaryTextBlock: the text's document, its heights by width, and selection and links by mouse.
#include "app/ui/diary/diary_text_block.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/display_text.h"

namespace pendrel {

namespace {

// More widths than a page asks a text about between two changes.
constexpr std::size_t rememberedWidths = 8;

}  // namespace

DiaryTextBlock::DiaryTextBlock(const QString& text, Qt::TextFormat format, const QFont& font, ThemeColor color,
                               qreal spacing, QWidget* parent)
    : QWidget(parent), format_(format), color_(color), spacing_(spacing) {
  setFont(font);
  setFocusPolicy(Qt::ClickFocus);
  setCursor(Qt::IBeamCursor);
  document_.setUndoRedoEnabled(false);
  document_.setDocumentMargin(0);
  document_.setDefaultFont(font);
  QTextOption option = document_.defaultTextOption();
  // A word longer than the line (a pasted address, a run of one letter) breaks where it must.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  document_.setDefaultTextOption(option);
  setText(text, format);
  connect(&AppearanceService::shared(), &AppearanceService::changed, this, qOverload<>(&QWidget::update));
}

void DiaryTextBlock::setText(const QString& text, Qt::TextFormat format) {
  text_ = text;
  format_ = format;
  fill();
}

void DiaryTextBlock::fill() {
  const bool linked = format_ == Qt::RichText && text_.contains(QLatin1String("<a "));
  // Links show by their colour alone, as a label draws them.
  if (linked) document_.setDefaultStyleSheet(QStringLiteral("a { text-decoration: none; }"));
  // A cluster of half a million marks would be shaped on every layout and paint: it draws only its first few.
  const QString shown = boundedClusters(text_);
  if (format_ == Qt::RichText) {
    document_.setHtml(shown);
  } else {
    document_.setPlainText(shown);
  }
  if (spacing_ > 0) {
    QTextCursor all(&document_);
    all.select(QTextCursor::Document);
    QTextBlockFormat spaced;
    spaced.setLineHeight(spacing_, QTextBlockFormat::LineDistanceHeight);
    all.mergeBlockFormat(spaced);
  }
  selection_ = QTextCursor(&document_);
  setMouseTracking(linked);
  setAccessibleName(document_.toPlainText());
  forget();
}

void DiaryTextBlock::forget() {
  heights_.clear();
  laidOutAt_ = -1;
  updateGeometry();
  update();
}

void DiaryTextBlock::layOut(int width) const {
  if (width == laidOutAt_) return;
  document_.setTextWidth(width);
  // Forces the layout now, so that it is counted where it is made.
  document_.size();
  laidOutAt_ = width;
  ++layouts_;
}

int DiaryTextBlock::heightForWidth(int width) const {
  width = std::max(width, 0);
  const auto known = std::find_if(heights_.begin(), heights_.end(), [&](const auto& pair) { return pair.first == width; });
  if (known != heights_.end()) return known->second;
  layOut(width);
  // The spacing is laid out after every line, the last one included, but belongs only between lines.
  const qreal trailing = document_.isEmpty() ? 0 : spacing_;
  const int height = static_cast<int>(std::ceil(document_.size().height() - trailing));
  if (heights_.size() == rememberedWidths) heights_.erase(heights_.begin());
  heights_.emplace_back(width, height);
  return height;
}

QSize DiaryTextBlock::sizeHint() const {
  // The width of the longest line unwrapped, measured without a layout; the
  // height the layouts give comes from heightForWidth.
  const QFontMetricsF metrics(font());
  qreal widest = 0;
  for (const QString& line : document_.toPlainText().split(QChar::LineSeparator)) {
    for (const QString& part : line.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(part));
  }
  const int height = heights_.empty() ? static_cast<int>(std::ceil(metrics.height())) : heights_.back().second;
  return {static_cast<int>(std::ceil(widest)), height};
}

QSize DiaryTextBlock::minimumSizeHint() const {
  return {0, static_cast<int>(std::ceil(QFontMetricsF(font()).height()))};
}

void DiaryTextBlock::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::FontChange) return;
  document_.setDefaultFont(font());
  forget();
}

void DiaryTextBlock::paintEvent(QPaintEvent* event) {
  layOut(width());
  QPainter painter(this);
  painter.setClipRect(event->rect());
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = event->rect();
  context.palette = palette();
  context.palette.setColor(QPalette::Text, color_.current());
  if (selection_.hasSelection()) {
    QAbstractTextDocumentLayout::Selection selected;
    selected.cursor = selection_;
    selected.format.setBackground(palette().brush(QPalette::Highlight));
    selected.format.setForeground(palette().brush(QPalette::HighlightedText));
    context.selections.append(selected);
  }
  document_.documentLayout()->draw(&painter, context);
}

int DiaryTextBlock::position(const QPointF& point) const {
  layOut(width());
  return std::max(document_.documentLayout()->hitTest(point, Qt::FuzzyHit), 0);
}

void DiaryTextBlock::select(const QTextCursor& selection) {
  selection_ = selection;
  update();
}

void DiaryTextBlock::selectAll() {
  QTextCursor all(&document_);
  all.select(QTextCursor::Document);
  select(all);
}

void DiaryTextBlock::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  layOut(width());
  pressedLink_ = document_.documentLayout()->anchorAt(event->position());
  dragged_ = false;
  QTextCursor start(&document_);
  start.setPosition(position(event->position()));
  select(start);
}

void DiaryTextBlock::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) {
    layOut(width());
    setCursor(document_.documentLayout()->anchorAt(event->position()).isEmpty() ? Qt::IBeamCursor
                                                                                : Qt::PointingHandCursor);
    return;
  }
  QTextCursor extended = selection_;
  extended.setPosition(position(event->position()), QTextCursor::KeepAnchor);
  dragged_ = dragged_ || extended.hasSelection();
  select(extended);
}

void DiaryTextBlock::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  const QString link = std::exchange(pressedLink_, QString());
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (selection_.hasSelection() && clipboard->supportsSelection()) clipboard->setText(selectedText(), QClipboard::Selection);
  if (dragged_ || link.isEmpty()) return;
  layOut(width());
  if (document_.documentLayout()->anchorAt(event->position()) == link) emit linkActivated(link);
}

void DiaryTextBlock::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  QTextCursor word(&document_);
  word.setPosition(position(event->position()));
  word.select(QTextCursor::WordUnderCursor);
  dragged_ = true;
  select(word);
}

void DiaryTextBlock::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    copy();
  } else if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
  } else {
    QWidget::keyPressEvent(event);
  }
}

void DiaryTextBlock::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // Its own menu keeps the selection; a click elsewhere ends it.
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
    select(QTextCursor(&document_));
  }
}

void DiaryTextBlock::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* copying = menu.addAction("Copy", this, &DiaryTextBlock::copy);
  copying->setEnabled(selection_.hasSelection());
  menu.addAction("Select All", this, &DiaryTextBlock::selectAll);
  menu.exec(event->globalPos());
}

QString DiaryTextBlock::selectedText() const {
  QString text = selection_.selectedText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  text.replace(QChar::Nbsp, QLatin1Char(' '));
  return text;
}

void DiaryTextBlock::copy() const {
  if (selection_.hasSelection()) QGuiApplication::clipboard()->setText(selectedText());
}

}  // namespace pendrel
