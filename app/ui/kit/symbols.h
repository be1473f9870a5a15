// Symbols: the monochrome icons the views draw, by name, in any colour.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <string_view>

namespace pendrel::Symbols {

// Whether a symbol of that name is bundled ("magnifyingglass", "xmark", "checkmark", ...): every
// SVG listed in symbols.qrc is one, so the desktop's icon theme never matters.
bool exists(std::string_view name);

// The symbol `size` pixels square (times the device pixel ratio), filled with `color`.
// An unknown name gives an empty pixmap.
QPixmap pixmap(std::string_view name, const QColor& color, int size, qreal devicePixelRatio = 1.0);

// The SVG resource drawn in its own colours, `pixels` square on transparency.
QImage render(const QString& resource, int pixels);

}  // namespace pendrel::Symbols
