// The text styles the views set their fonts by, at the sizes the design uses.
#pragma once

#include <QFont>
#include <optional>

namespace pendrel {

enum class TextStyle { largeTitle, title, title2, title3, headline, body, callout, subheadline, footnote, caption, caption2 };

// The system font at the style's size (in pixels, so that a size reads the same on every screen) and
// the given weight; the headline is semibold unless a weight is given.
QFont textFont(TextStyle style, std::optional<QFont::Weight> weight = std::nullopt);

}  // namespace pendrel
