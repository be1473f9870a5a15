// Layout of the page header and the pencil's hover and focus rule.
#include "app/ui/kit/page_header.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/ui/kit/heading_label.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

SettingsPencil::SettingsPencil(QWidget* parent) : QAbstractButton(parent) {
  setAccessibleName(tr("Project settings"));
  setToolTip(tr("Open project settings"));
  // Reached with the keyboard; a click does not leave the focus on it.
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  showState();
}

void SettingsPencil::setTitleHovered(bool hovered) {
  titleHovered_ = hovered;
  showState();
}

void SettingsPencil::focusInEvent(QFocusEvent* event) {
  QAbstractButton::focusInEvent(event);
  showState();
}

void SettingsPencil::focusOutEvent(QFocusEvent* event) {
  QAbstractButton::focusOutEvent(event);
  showState();
}

void SettingsPencil::showState() {
  shown_ = titleHovered_ || hasFocus();
  // Hidden by not painting rather than by hiding, which would give up the
  // space and the focus; the mouse passes through to the title row.
  setAttribute(Qt::WA_TransparentForMouseEvents, !shown_);
  update();
}

void SettingsPencil::paintEvent(QPaintEvent*) {
  if (!shown_) return;
  QPainter painter(this);
  const int side = textFont(TextStyle::body).pixelSize();
  const QPixmap symbol = Symbols::pixmap("pencil", Theme::secondary.current(), side, devicePixelRatioF());
  painter.drawPixmap(QPointF((width() - side) / 2.0, (height() - side) / 2.0), symbol);
  if (hasFocus()) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::accent.current(), 1.5));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
  }
}

PageHeader::PageHeader(const QString& title, const QString& subtitle, QWidget* icon,
                       std::function<void()> openProjectSettings, QWidget* actions, QWidget* parent)
    : QWidget(parent), titleRow_(new QWidget(this)), title_(new HeadingLabel(title, pageTitleSize, titleRow_)) {
  auto* titleLayout = new QHBoxLayout(titleRow_);
  titleLayout->setContentsMargins(0, 0, 0, 0);
  titleLayout->setSpacing(10);
  if (icon) titleLayout->addWidget(icon, 0, Qt::AlignVCenter);
  titleLayout->addWidget(title_, 0, Qt::AlignVCenter);
  if (openProjectSettings) {
    pencil_ = new SettingsPencil(titleRow_);
    connect(pencil_, &SettingsPencil::clicked, this, std::move(openProjectSettings));
    titleLayout->addWidget(pencil_, 0, Qt::AlignVCenter);
    titleRow_->installEventFilter(this);
  }

  auto* heading = new QVBoxLayout;
  heading->setSpacing(2);
  heading->addWidget(titleRow_, 0, Qt::AlignLeft);
  heading_ = heading;
  setSubtitle(subtitle);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addLayout(heading);
  row->addSpacerItem(new QSpacerItem(16, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
  auto* actionRow = new QHBoxLayout;
  actionRow->setContentsMargins(0, 4, 0, 0);
  actionRow->setSpacing(6);
  if (actions) actionRow->addWidget(actions, 0, Qt::AlignVCenter);
  row->addLayout(actionRow);
  row->setAlignment(heading, Qt::AlignTop);
  row->setAlignment(actionRow, Qt::AlignTop);
}

bool PageHeader::eventFilter(QObject* watched, QEvent* event) {
  if (watched == titleRow_ && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
    pencil_->setTitleHovered(event->type() == QEvent::Enter);
  }
  return QWidget::eventFilter(watched, event);
}

void PageHeader::setSubtitle(const QString& subtitle) {
  if (!subtitle_ && !subtitle.isEmpty()) {
    subtitle_ = new ThemedLabel(subtitle, TextStyle::callout, Theme::secondary, std::nullopt, this);
    heading_->addWidget(subtitle_);
  }
  if (!subtitle_) return;
  subtitle_->setText(subtitle);
  // The last part of a subtitle is its period or date, short and kept whole; a long name before it elides.
  const qsizetype last = subtitle.lastIndexOf(QStringLiteral(" \u00B7 "));
  const qsizetype tail = last < 0 ? 0 : subtitle.size() - last;
  subtitle_->setKeptTail(tail <= 48 ? tail : 0);
  subtitle_->setVisible(!subtitle.isEmpty());
}

}  // namespace pendrel
