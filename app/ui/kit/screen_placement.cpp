// Moving a window back inside its screen's visible area.
#include "app/ui/kit/screen_placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace pendrel {

void keepOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (!screen || !window->isVisible()) return;
  const QRect area = screen->availableGeometry();
  const QRect frame = window->frameGeometry();
  const QPoint place(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())),
                     std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
  if (place != frame.topLeft()) window->move(place);
}

}  // namespace pendrel
