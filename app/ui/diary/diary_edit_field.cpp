// DiaryEditField: the growing text field, its keys and its look.
#include "app/ui/diary/diary_edit_field.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/display_text.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_dialog.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/text_styles.h"

namespace pendrel {

namespace {

constexpr int inset = 6;

}  // namespace

DiaryEditField::DiaryEditField(const QString& title, const QString& text, int minLines, int maxLines, QWidget* parent)
    : QWidget(parent), given_(text), shown_(boundedClusters(text)), minLines_(minLines), maxLines_(maxLines) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(inset, inset, inset, inset);
  editor_ = new QPlainTextEdit(shown_, this);
  editor_->setAccessibleName(title);
  editor_->setPlaceholderText(title);
  editor_->setFont(textFont(TextStyle::body));
  editor_->setFrameShape(QFrame::NoFrame);
  editor_->setTabChangesFocus(true);
  editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  editor_->viewport()->setAutoFillBackground(false);
  editor_->setAutoFillBackground(false);
  editor_->installEventFilter(this);
  stack->addWidget(editor_);
  restyle();
  fit();
  connect(&AppearanceService::shared(), &AppearanceService::changed, this, &DiaryEditField::restyle);
  connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
    fit();
    emit textEdited(this->text());
  });
}

QString DiaryEditField::text() const {
  const QString shown = editor_->toPlainText();
  return shown == shown_ ? given_ : shown;
}

void DiaryEditField::setText(const QString& text) {
  if (text == this->text()) return;
  given_ = text;
  shown_ = boundedClusters(text);
  {
    const QSignalBlocker quiet(editor_);
    editor_->setPlainText(shown_);
  }
  fit();
}

void DiaryEditField::fit() {
  const QFontMetrics metrics(editor_->font());
  const qreal margin = editor_->document()->documentMargin();
  const int width = std::max(1, this->width() - 2 * inset - 2 * static_cast<int>(margin));
  int lines = 0;
  for (const QString& line : editor_->toPlainText().split('\n')) {
    const QRect bounds = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, line);
    lines += std::max(1, (bounds.height() + metrics.lineSpacing() - 1) / metrics.lineSpacing());
  }
  lines_ = std::clamp(lines, minLines_, maxLines_);
  // Only a text beyond the last line scrolls; rounding never shows a bar.
  editor_->setVerticalScrollBarPolicy(lines > maxLines_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setFixedHeight(lines_ * metrics.lineSpacing() + 2 * static_cast<int>(margin) + 2 * inset);
}

void DiaryEditField::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fit();
}

void DiaryEditField::paintEvent(QPaintEvent*) {
  paintSheetBox(this, (focused_ ? SheetTheme::fieldFocused : SheetTheme::field).current(), 8,
                (focused_ ? SheetTheme::accent : SheetTheme::border).current());
}

bool DiaryEditField::eventFilter(QObject* watched, QEvent* event) {
  if (watched != editor_) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    focused_ = event->type() == QEvent::FocusIn;
    update();
  } else if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier)) {
        editor_->insertPlainText("\n");
      } else {
        emit submitted();
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void DiaryEditField::restyle() {
  applyFieldPalette(editor_);
}

}  // namespace pendrel
