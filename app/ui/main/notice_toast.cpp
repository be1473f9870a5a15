// Choosing and drawing the notice toast.
#include "app/ui/main/notice_toast.h"

#include <QPainter>
#include <QPainterPath>

#include "app/ui/kit/display_text.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"
#include "app/ui/main/dashboard.h"

namespace pendrel {

namespace {

constexpr int horizontalPadding = 14;
constexpr int verticalPadding = 7;
constexpr int below = 14;
constexpr int iconGap = 6;
// The material behind the capsule; without a blur the card's colour stands in, nearly opaque.
constexpr qreal materialOpacity = 0.94;

}  // namespace

NoticeToast::NoticeToast(Dashboard& dashboard, QWidget* parent) : QWidget(parent), dashboard_(dashboard) {
  setObjectName("notice-toast");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFont(textFont(TextStyle::callout));
  LedgerModel& model = dashboard.model();
  for (auto changed : {&LedgerModel::busyChanged, &LedgerModel::noticeChanged, &LedgerModel::sourceMessageChanged}) {
    connect(&model, changed, this, &NoticeToast::follow);
  }
  connect(&dashboard, &Dashboard::pageChanged, this, &NoticeToast::follow);
  follow();
}

QSize NoticeToast::sizeHint() const {
  return {QWIDGETSIZE_MAX, fontMetrics().height() + 2 * verticalPadding + below};
}

void NoticeToast::follow() {
  LedgerModel& model = dashboard_.model();
  std::optional<Toast> next = Toast::choose(model.busy(), model.notice(), model.sourceMessage(), dashboard_.page());
  if (next == current_) return;
  current_ = std::move(next);
  setAccessibleName(current_ ? QString::fromStdString(current_->text) : QString());
  update();
}

void NoticeToast::paintEvent(QPaintEvent*) {
  if (!current_) return;
  const QString text = QString::fromStdString(current_->text);
  const int side = font().pixelSize();
  // A pixel to spare, so that rounding never elides a text that fits.
  const int labelWidth = side + iconGap + fontMetrics().horizontalAdvance(text) + 1;
  const int capsuleHeight = fontMetrics().height() + 2 * verticalPadding;
  const int capsuleWidth = std::min(labelWidth + 2 * horizontalPadding, width());
  const QRectF capsule((width() - capsuleWidth) / 2.0, height() - below - capsuleHeight, capsuleWidth, capsuleHeight);

  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor material = Theme::card.current();
  material.setAlphaF(float(materialOpacity));
  QPainterPath shape;
  shape.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
  painter.fillPath(shape, material);
  // The outline lies inside the shape.
  painter.setPen(QPen(Theme::separator.current(), 1));
  const QRectF inner = capsule.adjusted(0.5, 0.5, -0.5, -0.5);
  painter.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);

  const QColor ink = Theme::secondary.current();
  const QPointF icon(capsule.left() + horizontalPadding, capsule.center().y() - side / 2.0);
  painter.drawPixmap(icon, Symbols::pixmap(current_->symbolName(), ink, side, devicePixelRatioF()));
  painter.setPen(ink);
  const qreal textLeft = icon.x() + side + iconGap;
  const QRectF label(textLeft, capsule.top(), capsule.right() - horizontalPadding - textLeft, capsule.height());
  painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
                   elidedLine(fontMetrics(), text, int(label.width())));
}

QWidget* noticeToast(Dashboard& dashboard) { return new NoticeToast(dashboard); }

}  // namespace pendrel
