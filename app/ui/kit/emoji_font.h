// Emoji drawn in colour, and a ZWJ sequence as the one glyph it names.
#pragma once

namespace pendrel {

// The colour emoji family, as fontconfig names it.
inline constexpr const char* colorEmojiFamily = "Noto Color Emoji";

// Makes the colour emoji family the first fallback of every family the
// application draws text with. Called once, after the application object is
// made and before any text is laid out.
void preferColorEmoji();

}  // namespace pendrel
