// Client icon files: an image cropped to its centre square, scaled to 64 × 64 and written as PNG.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <variant>

namespace pendrel::IconFile {

// The side of a stored icon in pixels.
inline constexpr int pixels = 64;

struct Square {
  QByteArray png;
  QImage image;
};

// The centre square (offsets rounded down) scaled to 64 × 64 RGBA in sRGB, and
// its PNG bytes; nothing for an empty image or when encoding fails.
std::optional<Square> squarePNG(const QImage& image);

// The centre square of the image in the file, turned as its EXIF orientation
// says, as squarePNG crops it. It is decoded no larger than an icon needs
// (a camera's JPEG at an eighth of its size), so a photo is never decoded
// whole. A null image when the file cannot be read as one.
QImage readSquare(const QString& path);

// Writes the PNG bytes atomically, readable by the user alone, to a fresh
// "pendrel-icon-<UPPER-CASE UUID>.png" in the folder. The written path, or
// the write failure's description.
struct Written {
  std::optional<QString> path;
  QString failure;
};
Written write(const QByteArray& png, const QString& folder);

}  // namespace pendrel::IconFile
