// Emptying a layout now and deleting its widgets later.
#include "app/ui/kit/layout_clearing.h"

#include <QLayout>
#include <QWidget>

namespace pendrel {

void clearLayoutLater(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->setParent(nullptr);
      widget->deleteLater();
    }
    delete item;
  }
}

}  // namespace pendrel
