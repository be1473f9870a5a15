// Selectable wrapped plain text, laid out by a read-only text document that may break inside a word.
#include "app/ui/kit/selectable_text.h"

#include <QEvent>
#include <QMimeData>
#include <QTextDocument>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/wrap_widths.h"

namespace pendrel {

SelectableText::SelectableText(const QString& text, TextStyle style, ThemeColor color,
                               std::optional<QFont::Weight> weight, QWidget* parent)
    : QTextEdit(parent), theme_(color) {
  setReadOnly(true);
  setAcceptRichText(false);
  setUndoRedoEnabled(false);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Like a selectable label: a click selects, Tab passes it by.
  setFocusPolicy(Qt::ClickFocus);
  setTabChangesFocus(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  document()->setDocumentMargin(0);
  viewport()->setAutoFillBackground(false);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setFont(textFont(style, weight));
  setText(text);
  recolor();
  connect(&AppearanceService::shared(), &AppearanceService::changed, this, &SelectableText::recolor);
}

void SelectableText::setText(const QString& text) {
  text_ = text;
  setPlainText(text);
  forgetMeasures();
}

void SelectableText::recolor() {
  QPalette palette = this->palette();
  const QColor color = theme_.current();
  palette.setColor(QPalette::Text, color);
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::Base, Qt::transparent);
  setPalette(palette);
}

int SelectableText::heightForWidth(int width) const {
  if (measured_.first == width) return measured_.second;
  const QMargins chrome = contentsMargins();
  const std::unique_ptr<QTextDocument> copy(document()->clone());
  copy->setTextWidth(std::max(width - chrome.left() - chrome.right(), 1));
  measured_ = {width, int(std::ceil(copy->size().height())) + chrome.top() + chrome.bottom()};
  return measured_.second;
}

void SelectableText::forgetMeasures() {
  measured_ = {-1, 0};
  natural_.reset();
  updateGeometry();
}

int SelectableText::naturalWidth() const {
  if (natural_) return *natural_;
  const std::unique_ptr<QTextDocument> copy(document()->clone());
  copy->setTextWidth(-1);
  const QMargins chrome = contentsMargins();
  natural_ = int(std::ceil(copy->idealWidth())) + chrome.left() + chrome.right();
  return *natural_;
}

int SelectableText::boundedWidth(int characters) const {
  const QMargins chrome = contentsMargins();
  return std::min(naturalWidth(), fontMetrics().averageCharWidth() * characters + chrome.left() + chrome.right());
}

QSize SelectableText::sizeHint() const {
  const int width = boundedWidth(WrapWidths::widestCharacters);
  return {width, heightForWidth(width)};
}

QSize SelectableText::minimumSizeHint() const {
  const int width = boundedWidth(WrapWidths::narrowestCharacters);
  return {width, heightForWidth(width)};
}

void SelectableText::wheelEvent(QWheelEvent* event) {
  // Never scrolled nor zoomed: the wheel scrolls what holds the text.
  event->ignore();
}

void SelectableText::changeEvent(QEvent* event) {
  QTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) forgetMeasures();
}

QMimeData* SelectableText::createMimeDataFromSelection() const {
  // The document turns a no-break space into a plain one when it gives its
  // text back; a copy takes the selected characters from the text as given.
  // Only "\r\n", read as one line break, leaves the document shorter than the
  // text, and such a text copies as the document reads it.
  if (document()->characterCount() - 1 != text_.size()) return QTextEdit::createMimeDataFromSelection();
  const QTextCursor cursor = textCursor();
  auto* data = new QMimeData;
  data->setText(text_.mid(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()));
  return data;
}

}  // namespace pendrel
