// The widths, in average characters, that the kit's wrapping texts ask for.
#pragma once

namespace pendrel::WrapWidths {

// Long enough for a few words; the narrowest a wrapping text asks to be.
inline constexpr int narrowestCharacters = 12;
// The widest a wrapping text asks to be, however long its lines: a long
// word breaks instead of widening what holds it.
inline constexpr int widestCharacters = 80;

}  // namespace pendrel::WrapWidths
