// Painting of the Diary page's boxes, agent pill and source chips.
#include "app/ui/diary/diary_parts.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "app/platform/url_opener.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/display_text.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"

namespace pendrel {

DiaryBox::DiaryBox(qreal radius, std::optional<ThemeColor> fill, qreal fillOpacity, bool outlined, QWidget* parent)
    : QWidget(parent), radius_(radius), fill_(fill), fillOpacity_(fillOpacity), outlined_(outlined) {}

void DiaryBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (fill_) {
    QColor color = fill_->current();
    color.setAlphaF(color.alphaF() * fillOpacity_);
    painter.fillPath(roundedRect(box, radius_), color);
  }
  if (outlined_) {
    painter.setPen(QPen(Theme::hairline.current(), 1));
    painter.drawPath(roundedRect(box, radius_));
  }
}

Theme::Tint pillTint(DiaryPageTexts::Pill::Tone tone) {
  switch (tone) {
    case DiaryPageTexts::Pill::Tone::green: return Theme::Tint::green;
    case DiaryPageTexts::Pill::Tone::neutral: return Theme::Tint::neutral;
    case DiaryPageTexts::Pill::Tone::amber: break;
  }
  return Theme::Tint::amber;
}

DiaryAgentPill::DiaryAgentPill(QWidget* parent) : QAbstractButton(parent) {
  setObjectName("diary-agent-status");
  setFont(textFont(TextStyle::callout, QFont::Medium));
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void DiaryAgentPill::show(const DiaryPageTexts::Pill& pill) {
  tint_ = pillTint(pill.tone);
  setPaintedText(*this, QString::fromStdString(pill.label));
  setAccessibleName(text());
  help_ = QString::fromStdString(pill.help);
  setToolTip(plainToolTip(help_));
  updateGeometry();
  update();
}

namespace {

// The capsule's padding, dot and gap around the label.
constexpr int pillChrome = 11 + 7 + 5 + 11;

}  // namespace

QString DiaryAgentPill::shownText() const { return elidedLine(fontMetrics(), text(), width() - pillChrome); }

QSize DiaryAgentPill::sizeHint() const { return {pillChrome + fontMetrics().horizontalAdvance(oneLine(text())), 26}; }

QSize DiaryAgentPill::minimumSizeHint() const {
  return {pillChrome + std::min(fontMetrics().horizontalAdvance(oneLine(text())), widestPillText(fontMetrics())), 26};
}

bool DiaryAgentPill::event(QEvent* event) {
  // A cut label shows whole above its help.
  if (event->type() == QEvent::ToolTip && shownText() != oneLine(text())) {
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                       plainToolTip(text() + "\n" + help_), this);
    return true;
  }
  return QAbstractButton::event(event);
}

void DiaryAgentPill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(isEnabled() ? (isDown() ? 0.7 : 1.0) : 0.45);
  paintCapsule(painter, QRectF(rect()), Theme::fill(tint_).current());
  const QColor ink = Theme::ink(tint_).current();
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  painter.drawEllipse(QRectF(11, (height() - 7) / 2.0, 7, 7));
  painter.setPen(ink);
  painter.drawText(rect().adjusted(11 + 7 + 5, 0, -11, 0), Qt::AlignVCenter | Qt::AlignLeft, shownText());
}

DiarySourceChip::DiarySourceChip(const DiarySource& source, QWidget* parent)
    : QAbstractButton(parent), url_(source.url), linked_(UrlOpener::isWebAddress(source.url)) {
  setPaintedText(*this, QString::fromStdString(DiaryPageTexts::chipTitle(source.title)));
  setToolTip(plainToolTip(QString::fromStdString(source.title + "\n" + source.url)));
  setFont(textFont(TextStyle::caption, QFont::Medium));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setEnabled(linked_);
  if (linked_) setCursor(Qt::PointingHandCursor);
  connect(this, &QAbstractButton::clicked, this, [this] { UrlOpener::open(url_); });
  size_ = {6 + 9 + 4 + fontMetrics().horizontalAdvance(text()) + 6, fontMetrics().height() + 4};
}

QSize DiarySourceChip::sizeHint() const { return size_; }

void DiarySourceChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(isDown() ? 0.7 : 1.0);
  painter.fillPath(roundedRect(QRectF(rect()), 5), Theme::block.current());
  const QColor ink = Theme::ink(Theme::Tint::neutral).current();
  if (linked_) {
    painter.drawPixmap(QPointF(6, (height() - 9) / 2.0),
                       Symbols::pixmap("arrow.up.right", ink, 9, devicePixelRatioF()));
  }
  painter.setPen(ink);
  painter.drawText(rect().adjusted(6 + 9 + 4, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

}  // namespace pendrel
