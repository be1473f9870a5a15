// Cropping, scaling, encoding and writing a client icon.
#include "app/ui/editors/icon_file.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QUuid>

namespace pendrel::IconFile {

std::optional<Square> squarePNG(const QImage& image) {
  if (image.isNull()) return std::nullopt;
  const int side = std::min(image.width(), image.height());
  QImage square = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
  if (square.colorSpace().isValid() && square.colorSpace() != QColorSpace::SRgb) {
    square.convertToColorSpace(QColorSpace::SRgb);
  }
  square = square.convertToFormat(QImage::Format_RGBA8888_Premultiplied)
               .scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (square.isNull()) return std::nullopt;
  square.setDevicePixelRatio(1);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!QImageWriter(&buffer, "png").write(square) || png.isEmpty()) return std::nullopt;
  return Square{png, square};
}

QImage read(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  return reader.read();
}

Written write(const QByteArray& png, const QString& folder) {
  const QString name = QStringLiteral("pendrel-icon-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
                       QStringLiteral(".png");
  const QString path = QDir(folder).filePath(name);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {std::nullopt, file.errorString()};
  // Set before the data goes in, so the file is never readable by others.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (file.write(png) != png.size() || !file.commit()) return {std::nullopt, file.errorString()};
  return {path, QString()};
}

}  // namespace pendrel::IconFile
