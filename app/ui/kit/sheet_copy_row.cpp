// The copy row and its copy button.
#include "app/ui/kit/sheet_copy_row.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>

#include "app/ui/kit/core/sheet_rules.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/text_styles.h"

namespace pendrel {

CommandCopyButton::CommandCopyButton(const QString& command, QWidget* parent)
    : QAbstractButton(parent), command_(command) {
  setFont(systemFont(12, QFont::Medium));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  setCopied(false);
  connect(this, &CommandCopyButton::clicked, this, &CommandCopyButton::copy);
}

void CommandCopyButton::setCommand(const QString& command) {
  if (command == command_) return;
  command_ = command;
  setCopied(false);
}

void CommandCopyButton::setCopied(bool copied) {
  copied_ = copied;
  setText(copied ? QStringLiteral("Copied") : QStringLiteral("Copy"));
  updateGeometry();
  update();
}

void CommandCopyButton::copy() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(command_);
  setCopied(clipboard->text() == command_);
}

QSize CommandCopyButton::sizeHint() const {
  // As wide as its wider label, so that the row does not shift when it changes.
  const int label = std::max(fontMetrics().horizontalAdvance(QStringLiteral("Copy")),
                             fontMetrics().horizontalAdvance(QStringLiteral("Copied")));
  return {label + 2 * 9, 22};
}

void CommandCopyButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(drawnOpacity());
  painter.setPen(SheetTheme::border.current());
  painter.setBrush(SheetTheme::soft.current());
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  painter.setPen(Theme::text.current());
  painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

SheetCopyRow::SheetCopyRow(const QString& value, QWidget* parent) : QWidget(parent) {
  setFixedHeight(32);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 0, 10, 0);
  row->setSpacing(8);
  text_ = new ElidedLabel(QString::fromStdString(SheetRules::copyRowText(value.toStdString())), Qt::ElideRight, 1,
                          this);
  text_->setFont(monospacedFont(12));
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text_->setToolTip(plainToolTip(value));
  row->addWidget(text_, 1);
  copy_ = new CommandCopyButton(value, this);
  row->addWidget(copy_);
}

void SheetCopyRow::paintEvent(QPaintEvent*) {
  paintSheetBox(this, SheetTheme::field.current(), 8, SheetTheme::border.current());
}

}  // namespace pendrel
