// The search pill's row: symbol, field, and the shortcut hint or the clear button.
#include "app/ui/kit/search_pill.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QShortcut>
#include <QToolButton>

#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

namespace {

QColor white(qreal opacity) {
  QColor color(255, 255, 255);
  color.setAlphaF(float(opacity));
  return color;
}

QString css(const QColor& color) { return color.name(QColor::HexArgb); }

}  // namespace

SearchPill::SearchPill(QWidget* parent) : QWidget(parent) {
  setMinimumWidth(280);
  setMaximumWidth(420);
  setFixedHeight(28);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setFont(textFont(TextStyle::callout));

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 0, 12, 0);
  row->setSpacing(7);

  auto* glass = new QLabel(this);
  const int side = textFont(TextStyle::callout).pixelSize();
  glass->setPixmap(Symbols::pixmap("magnifyingglass", white(0.5), side, devicePixelRatioF()));
  row->addWidget(glass);

  field_ = new QLineEdit(this);
  field_->setAccessibleName("Search");
  field_->setPlaceholderText(QString::fromUtf8("Search activity, folders or branches\u2026"));
  field_->setFrame(false);
  field_->setAttribute(Qt::WA_MacShowFocusRect, false);
  QPalette palette = field_->palette();
  palette.setColor(QPalette::Text, Qt::white);
  palette.setColor(QPalette::PlaceholderText, white(0.62));
  palette.setColor(QPalette::Base, Qt::transparent);
  field_->setPalette(palette);
  field_->setStyleSheet("QLineEdit { background: transparent; border: none; color: white; }");
  field_->installEventFilter(this);
  row->addWidget(field_, 1);

  hint_ = new QLabel("Ctrl+K", this);
  hint_->setFont(textFont(TextStyle::caption, QFont::Medium));
  hint_->setStyleSheet(QString("QLabel { color: %1; background: %2; border-radius: 5px; padding: 2px 6px; }")
                           .arg(css(white(0.62)), css(white(0.08))));
  hint_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  row->addWidget(hint_, 0, Qt::AlignVCenter);

  auto* clear = new QToolButton(this);
  clear->setAccessibleName("Clear search");
  clear->setToolTip("Clear search");
  clear->setAutoRaise(true);
  clear->setStyleSheet("QToolButton { border: none; background: transparent; padding: 0; }");
  clear->setIcon(QIcon(Symbols::pixmap("xmark.circle.fill", white(0.5), side, devicePixelRatioF())));
  clear->setIconSize(QSize(side, side));
  clear->setCursor(Qt::PointingHandCursor);
  connect(clear, &QToolButton::clicked, this, [this] { field_->clear(); });
  clear_ = clear;
  row->addWidget(clear_);

  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this);
  shortcut->setContext(Qt::WindowShortcut);
  connect(shortcut, &QShortcut::activated, this, [this] { setFocused(true); });

  connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
    showTextState();
    emit textChanged(text);
  });
  showTextState();
}

QString SearchPill::text() const { return field_->text(); }

void SearchPill::setText(const QString& text) { field_->setText(text); }

bool SearchPill::focused() const { return field_->hasFocus(); }

void SearchPill::setFocused(bool focused) {
  if (focused) {
    field_->setFocus(Qt::ShortcutFocusReason);
  } else {
    field_->clearFocus();
  }
}

void SearchPill::showTextState() {
  const bool empty = field_->text().isEmpty();
  hint_->setVisible(empty);
  clear_->setVisible(!empty);
}

bool SearchPill::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    emit focusedChanged(event->type() == QEvent::FocusIn);
  }
  return QWidget::eventFilter(watched, event);
}

void SearchPill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintCapsule(painter, QRectF(rect()), Theme::chromeField.current());
}

}  // namespace pendrel
