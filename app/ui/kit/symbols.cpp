// Symbols drawn from the SVG resources and tinted by composition.
#include "app/ui/kit/symbols.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

// Resources of a static library must be registered by hand, from the global namespace.
static void registerSymbols() { Q_INIT_RESOURCE(symbols); }

namespace pendrel::Symbols {

namespace {

QString resource(std::string_view name) {
  static const bool registered = (registerSymbols(), true);
  (void)registered;
  return ":/symbols/" + QString::fromUtf8(name.data(), qsizetype(name.size())) + ".svg";
}

}  // namespace

bool exists(std::string_view name) { return !name.empty() && QFile::exists(resource(name)); }

QImage render(const QString& resource, int pixels) {
  QSvgRenderer renderer(resource);
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(0, 0, pixels, pixels));
  return image;
}

QPixmap pixmap(std::string_view name, const QColor& color, int size, qreal devicePixelRatio) {
  // Rows and buttons ask again on every paint: each drawing is parsed and rendered once.
  const QString key = QStringLiteral("pendrel-symbol:%1:%2:%3:%4")
                          .arg(QString::fromUtf8(name.data(), qsizetype(name.size())))
                          .arg(color.rgba(), 0, 16)
                          .arg(size)
                          .arg(devicePixelRatio);
  QPixmap result;
  if (QPixmapCache::find(key, &result)) return result;
  if (!exists(name)) return {};
  QImage image = render(resource(name), qRound(size * devicePixelRatio));
  QPainter painter(&image);
  // The drawing's own colour is replaced, keeping only its coverage.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(image.rect(), color);
  painter.end();
  result = QPixmap::fromImage(image);
  result.setDevicePixelRatio(devicePixelRatio);
  QPixmapCache::insert(key, result);
  return result;
}

}  // namespace pendrel::Symbols
