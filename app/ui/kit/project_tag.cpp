// The project tag's text, colours and capsule, and the compact label's layout.
#include "app/ui/kit/project_tag.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "app/ui/kit/buttons.h"
#include "app/ui/kit/display_text.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

namespace {

constexpr int horizontalMargin = 6;
constexpr int verticalMargin = 2;

QString tagText(const std::optional<QString>& client, const std::optional<QString>& project) {
  if (!project) return QStringLiteral("Unassigned");
  return client ? *client + QStringLiteral(" / ") + *project : *project;
}

}  // namespace

ProjectTag::ProjectTag(std::optional<QString> client, std::optional<QString> project)
    : project_(std::move(project)), text_(tagText(client, project_)) {}

QColor ProjectTag::textColor() const { return ProjectColor::color(project_); }

QColor ProjectTag::fill() const {
  if (!project_) return Qt::transparent;
  QColor tint = textColor();
  tint.setAlphaF(0.14f);
  return tint;
}

QFont ProjectTag::font() { return textFont(TextStyle::caption2, QFont::Medium); }

QSize ProjectTag::size() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(oneLine(text_)) + 2 * horizontalMargin, metrics.height() + 2 * verticalMargin};
}

void ProjectTag::paint(QPainter& painter, const QPointF& topLeft, std::optional<qreal> widest) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QRectF capsule(topLeft, size());
  if (widest) capsule.setWidth(std::max<qreal>(0, std::min(capsule.width(), *widest)));
  const qreal radius = capsule.height() / 2;
  if (project_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill());
    painter.drawRoundedRect(capsule, radius, radius);
  } else {
    // Drawn inside the edge: the 1 px line's middle runs half a pixel in.
    QColor line = Theme::secondary.current();
    line.setAlphaF(0.5f);
    QPen pen(line, 1, Qt::CustomDashLine, Qt::FlatCap);
    pen.setDashPattern({2, 2});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF inner = capsule.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
  }
  painter.setFont(font());
  painter.setPen(textColor());
  const QRectF room = capsule.adjusted(horizontalMargin, 0, -horizontalMargin, 0);
  const bool cut = capsule.width() < size().width();
  painter.drawText(cut ? room : capsule, Qt::AlignCenter | Qt::TextSingleLine,
                   cut ? elidedLine(QFontMetricsF(font()), text_, room.width()) : text_);
  painter.restore();
}

ProjectTagView::ProjectTagView(const std::optional<QString>& client, const std::optional<QString>& project,
                               QWidget* parent)
    : QWidget(parent), tag_(client, project) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(tag_.text());
  if (sizeHint().width() < tag_.size().width()) setToolTip(plainToolTip(tag_.text()));
}

QSize ProjectTagView::sizeHint() const {
  const QSize natural = tag_.size();
  return {std::min(natural.width(), widestPillText(QFontMetrics(ProjectTag::font())) + 2 * horizontalMargin),
          natural.height()};
}

void ProjectTagView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  tag_.paint(painter, {0, 0}, width());
}

namespace CompactLabelStyle {

int symbolSize(const QFont& font) { return static_cast<int>(std::lround(QFontMetrics(font).height() * 0.75)); }

QSize size(const QString& text, const QFont& font) {
  // The text is laid out at fractional advances: a width rounded to the
  // nearest pixel can fall short of it and elide the last letters.
  const int textWidth = static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
  return {symbolSize(font) + spacing + textWidth, QFontMetrics(font).height()};
}

void paint(QPainter& painter, const QRectF& rect, std::string_view symbol, const QString& text, const QFont& font,
           const QColor& color) {
  const int side = symbolSize(font);
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QPixmap mark = Symbols::pixmap(symbol, color, side, ratio);
  painter.drawPixmap(QRectF(rect.left(), rect.center().y() - side / 2.0, side, side), mark, QRectF(mark.rect()));
  painter.save();
  painter.setFont(font);
  painter.setPen(color);
  const QRectF textRect(rect.left() + side + spacing, rect.top(), rect.width() - side - spacing, rect.height());
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   elidedLine(QFontMetricsF(font), text, textRect.width()));
  painter.restore();
}

}  // namespace CompactLabelStyle

}  // namespace pendrel
