// The text styles the views set their fonts by, at the sizes the design uses.
#pragma once

#include <QFont>
#include <optional>

namespace pendrel {

enum class TextStyle { largeTitle, title, title2, title3, headline, body, callout, subheadline, footnote, caption, caption2 };

// The system font at the style's size (in pixels, so that a size reads the same on every screen) and
// the given weight; the headline is semibold unless a weight is given.
QFont textFont(TextStyle style, std::optional<QFont::Weight> weight = std::nullopt);

// The system font, or its monospaced face, at a fixed pixel size. The bundled DejaVu faces come in
// Book and Bold only, so medium is drawn as Book and semibold as Bold: the weight asked for is
// written as the one that will be drawn. Their digits are all of one width.
QFont systemFont(int pixelSize, QFont::Weight weight = QFont::Normal);
QFont monospacedFont(int pixelSize, QFont::Weight weight = QFont::Normal);

}  // namespace pendrel
