// AppIcon: Quillfen's own icon, drawn from its bundled drawing at any size.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace pendrel::AppIcon {

// The icon `size` pixels square (times the device pixel ratio).
QPixmap pixmap(int size, qreal devicePixelRatio = 1.0);
// The icon at the usual window and task bar sizes, for the application's windows.
QIcon icon();

}  // namespace pendrel::AppIcon
