// Emptying a layout now and deleting its widgets later.
#include "app/ui/kit/layout_clearing.h"

#include <QLayout>
#include <QWidget>

namespace pendrel {

void clearLayoutLater(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    dropLater(item->widget());
    // A nested layout's widgets belong to the outer widget: deleting the
    // layout alone would leave them on the screen.
    if (QLayout* inner = item->layout()) clearLayoutLater(inner);
    delete item;
  }
}

void dropLater(QWidget* widget) {
  if (!widget) return;
  widget->hide();
  widget->setParent(nullptr);
  widget->deleteLater();
}

}  // namespace pendrel
