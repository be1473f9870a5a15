// Measuring and placing the flow's children through the shared arrangement.
#include "app/ui/kit/flow_layout.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "app/ui/kit/core/flow_arrangement.h"

namespace pendrel {

namespace {

// A widget is asked itself: its layout item would answer from a cache that
// lasts until the widget announces a change.
QSize idealSize(const QLayoutItem* item) {
  const QWidget* widget = item->widget();
  if (!widget) return item->sizeHint();
  return widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
}

std::vector<FlowSize> idealSizes(const QList<QLayoutItem*>& items) {
  std::vector<FlowSize> sizes;
  sizes.reserve(std::size_t(items.size()));
  for (const QLayoutItem* item : items) {
    const QSize hint = idealSize(item);
    sizes.push_back({qreal(hint.width()), qreal(hint.height())});
  }
  return sizes;
}

}  // namespace

FlowLayout::FlowLayout(QWidget* parent, qreal spacing, qreal lineSpacing)
    : QLayout(parent), spacing_(spacing), lineSpacing_(lineSpacing) {
  setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  return items_.takeAt(index);
}

QList<QLayoutItem*> FlowLayout::shown() const {
  QList<QLayoutItem*> visible;
  for (QLayoutItem* item : items_) {
    if (!item->isEmpty()) visible.append(item);
  }
  return visible;
}

QSizeF FlowLayout::flowSize(std::optional<qreal> width) const {
  const QMargins margins = contentsMargins();
  const qreal horizontal = margins.left() + margins.right();
  std::optional<double> inner;
  if (width) inner = std::max<qreal>(0, *width - horizontal);
  const FlowSize extent = flowExtent(arrangeFlow(idealSizes(shown()), inner, spacing_), inner, lineSpacing_);
  return {extent.width + horizontal, extent.height + margins.top() + margins.bottom()};
}

int FlowLayout::heightForWidth(int width) const { return int(std::ceil(flowSize(width).height())); }

QSize FlowLayout::sizeHint() const {
  const QSizeF size = flowSize(std::nullopt);
  return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

QSize FlowLayout::minimumSize() const {
  // The widest and the tallest child; the height a width needs comes from
  // heightForWidth, so a narrow minimum does not make every width as tall.
  QSize largest;
  for (const QLayoutItem* item : shown()) largest = largest.expandedTo(idealSize(item));
  const QMargins margins = contentsMargins();
  return largest.grownBy(margins);
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const QRect inner = rect.marginsRemoved(contentsMargins());
  const QList<QLayoutItem*> items = shown();
  const auto rows = arrangeFlow(idealSizes(items), qreal(inner.width()), spacing_);
  const std::vector<FlowSize> sizes = idealSizes(items);
  const auto places = placeFlow(rows, sizes, spacing_, lineSpacing_);
  for (qsizetype i = 0; i < items.size(); ++i) {
    const auto index = std::size_t(i);
    items[i]->setGeometry(QRect(QPoint(inner.left() + qRound(places[index].x), inner.top() + qRound(places[index].y)),
                                QSize(int(sizes[index].width), int(sizes[index].height))));
  }
}

}  // namespace pendrel

