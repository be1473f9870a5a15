// The application icon rendered from its SVG resource.
#include "app/ui/kit/app_icon.h"

#include "app/ui/kit/symbols.h"

// Resources of a static library must be registered by hand, from the global namespace.
static void registerAppIcon() { Q_INIT_RESOURCE(app_icon); }

namespace pendrel::AppIcon {

QPixmap pixmap(int size, qreal devicePixelRatio) {
  static const bool registered = (registerAppIcon(), true);
  (void)registered;
  const int pixels = qRound(size * devicePixelRatio);
  QPixmap result = QPixmap::fromImage(Symbols::render(QStringLiteral(":/app/quillfen.svg"), pixels));
  result.setDevicePixelRatio(devicePixelRatio);
  return result;
}

QIcon icon() {
  QIcon made;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) made.addPixmap(pixmap(size));
  return made;
}

}  // namespace pendrel::AppIcon
