// Cropping, scaling, encoding and writing a client icon.
#include "app/ui/editors/icon_file.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QRectF>
#include <QSaveFile>
#include <QTransform>
#include <QUuid>

namespace pendrel::IconFile {
namespace {

// The centre square of an image of the size, its offsets rounded down.
QRect centreSquare(QSize size) {
  const int side = std::min(size.width(), size.height());
  return QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side);
}

// Where a rectangle of the turned image lies in the image as stored: a reader clips before it turns. Qt turns by
// mirroring and flipping first, then rotating a quarter clockwise; these map pixel edges exactly.
QRect storedRect(const QRect& turned, QSize stored, QImageIOHandler::Transformations turn) {
  QTransform toTurned;
  if (turn & QImageIOHandler::TransformationMirror) toTurned *= QTransform(-1, 0, 0, 1, stored.width(), 0);
  if (turn & QImageIOHandler::TransformationFlip) toTurned *= QTransform(1, 0, 0, -1, 0, stored.height());
  if (turn & QImageIOHandler::TransformationRotate90) toTurned *= QTransform(0, 1, -1, 0, stored.height(), 0);
  return toTurned.inverted().mapRect(QRectF(turned)).toRect();
}

}  // namespace

std::optional<Square> squarePNG(const QImage& image) {
  if (image.isNull()) return std::nullopt;
  QImage square = image.copy(centreSquare(image.size()));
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

QImage readSquare(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  // A reader that cannot tell the size beforehand reads the whole image, which squarePNG then crops.
  if (const QSize stored = reader.size(); !stored.isEmpty()) {
    const QImageIOHandler::Transformations turn = reader.transformation();
    const QSize turned = turn & QImageIOHandler::TransformationRotate90 ? stored.transposed() : stored;
    const QRect clip = storedRect(centreSquare(turned), stored, turn);
    reader.setClipRect(clip);
    // Scaled while decoding only downwards: a smaller square is scaled up by squarePNG.
    if (clip.width() > pixels) reader.setScaledSize(QSize(pixels, pixels));
  }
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
