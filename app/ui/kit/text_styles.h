// The text styles the views set their fonts by, at the sizes the design uses.
#pragma once

#include <QFont>
#include <optional>

namespace pendrel {

enum class TextStyle { largeTitle, title, title2, title3, headline, body, callout, subheadline, footnote, caption, caption2 };
inline constexpr TextStyle allTextStyles[] = {TextStyle::largeTitle, TextStyle::title,       TextStyle::title2,
                                              TextStyle::title3,     TextStyle::headline,    TextStyle::body,
                                              TextStyle::callout,    TextStyle::subheadline, TextStyle::footnote,
                                              TextStyle::caption,    TextStyle::caption2};

// The system font at the style's size (in pixels, so that a size reads the same on every screen) and
// the given weight; the headline is semibold unless a weight is given. The installed fonts have a
// book and a bold face only, so medium is drawn as book and semibold as bold.
QFont textFont(TextStyle style, std::optional<QFont::Weight> weight = std::nullopt);

// The system font at a size in pixels outside the styles, with the same weights.
QFont systemFont(int size, QFont::Weight weight = QFont::Normal);
// The system's monospaced face at a size in pixels, with the same weights.
QFont monospacedFont(int size, QFont::Weight weight = QFont::Normal);

// The font in DejaVu Sans, whose figures all have one width, so that digits of changing counts and
// durations line up and do not jitter.
QFont withTabularDigits(QFont font);

}  // namespace pendrel
