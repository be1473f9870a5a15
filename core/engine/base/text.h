// Python-like text helpers: typed-text trimming, message and shell quoting, and scalar-order comparison.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pendrel {

// The one trimming of typed text: removes from both ends every scalar with
// the Unicode White_Space property and the separator controls U+001C to
// U+001F. Nothing inside the text changes.
std::string pythonStripped(std::string_view text);
// Whether pythonStripped would leave nothing; stops at the first scalar that stays.
bool pythonBlank(std::string_view text);

// The text quoted for a message, as Python's repr of a str would quote it,
// except that every non-ASCII character stays as it is. The quote is the
// apostrophe unless the text holds an apostrophe and no double quote. Tab,
// line feed, carriage return, backslash and the chosen quote are escaped
// with a backslash; other controls below 32 and DEL become \xNN with
// lower-case hexadecimal digits.
std::string pythonRepr(std::string_view text);

// The text as one POSIX shell word in single quotes: each "'" inside is
// written as '\'' (quote, backslash, quote, quote); "''" for an empty text.
std::string shellWord(std::string_view text);

// True when both texts are absent, or both present with the same scalars.
// Canonically equivalent but differently encoded texts are not equal.
bool pyEqual(const std::optional<std::string>& a, const std::optional<std::string>& b);

// True when `a` precedes `b` lexicographically by Unicode scalar value, so
// "B" precedes "a" and a text precedes every longer text that begins with it.
bool pyLess(std::string_view a, std::string_view b);

}  // namespace pendrel
