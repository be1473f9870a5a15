// The compact label widget: fixed to its natural size, painted by the compact label style.
#include "app/ui/kit/compact_label.h"

#include <QPainter>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/project_tag.h"

namespace pendrel {

CompactLabel::CompactLabel(std::string symbol, const QFont& font, ThemeColor color, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), color_(color) {
  setFont(font);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(&AppearanceService::shared(), &AppearanceService::changed, this, [this] { update(); });
}

void CompactLabel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  setAccessibleName(text);
  updateGeometry();
  update();
}

QSize CompactLabel::sizeHint() const { return CompactLabelStyle::size(text_, font()); }

void CompactLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  CompactLabelStyle::paint(painter, QRectF(rect()), symbol_, text_, font(), color_.current());
}

}  // namespace pendrel
