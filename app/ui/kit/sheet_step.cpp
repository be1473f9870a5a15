// Layout and painting of a step, its badge and its connector.
#include "app/ui/kit/sheet_step.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/ui/kit/core/sheet_rules.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

namespace {

constexpr int badgeSide = 22;
constexpr int checkSide = 10;

}  // namespace

SheetStepBadge::SheetStepBadge(int number, bool done, QWidget* parent)
    : QWidget(parent), number_(number), done_(done) {
  setFixedSize(badgeSide, badgeSide);
  setFont(systemFont(11, QFont::DemiBold));
  setAccessibleName(QCoreApplication::translate("SheetStep", SheetRules::stepLabelFormat(done)).arg(number));
}

QString SheetStepBadge::numberText() const { return QString::number(number_); }

void SheetStepBadge::paintEvent(QPaintEvent*) {
  paintSheetBox(this, SheetTheme::field.current(), 6, SheetTheme::border.current());
  QPainter painter(this);
  if (done_) {
    const QPixmap check = Symbols::pixmap("checkmark", PlatformColors::green.current(), checkSide, devicePixelRatioF());
    painter.drawPixmap(QPointF((width() - checkSide) / 2.0, (height() - checkSide) / 2.0), check);
    return;
  }
  painter.setPen(SheetTheme::label.current());
  painter.drawText(rect(), Qt::AlignCenter, numberText());
}

SheetStep::SheetStep(int number, const QString& title, const std::optional<QString>& detail, bool done, bool last,
                     QWidget* content, QWidget* parent)
    : QWidget(parent), last_(last) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  badge_ = new SheetStepBadge(number, done, this);
  row->addWidget(badge_, 0, Qt::AlignTop);

  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 2, 0, last ? 0 : 14);
  column->setSpacing(8);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* titleLabel = new ThemedLabel(title, TextStyle::body, Theme::text, std::nullopt, this);
  titleLabel->setFont(systemFont(13, QFont::DemiBold));
  titleLabel->setWordWrap(true);
  texts->addWidget(titleLabel);
  if (detail) {
    detail_ = new ThemedLabel(*detail, TextStyle::body, SheetTheme::muted, std::nullopt, this);
    detail_->setFont(systemFont(12));
    detail_->setWordWrap(true);
    texts->addWidget(detail_);
  }
  column->addLayout(texts);
  if (content) column->addWidget(content);
  row->addLayout(column, 1);
}

QRect SheetStep::connectorRect() const {
  if (last_) return {};
  const QRect badge = badge_->geometry();
  return QRect(badge.center().x(), badge.bottom() + 1, 1, height() - badge.bottom() - 1);
}

void SheetStep::paintEvent(QPaintEvent*) {
  if (!last_) QPainter(this).fillRect(connectorRect(), SheetTheme::border.current());
}

}  // namespace pendrel
