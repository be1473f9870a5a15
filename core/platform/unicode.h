// Unicode text operations on UTF-8 strings, backed by ICU and shared by the whole core.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Texts are UTF-8 in std::string / std::string_view throughout. Every
// operation is locale-independent: case mapping uses the root locale, never
// the process locale, so results do not change with the user's settings.
//
// Ordering: byte order of valid UTF-8 equals Unicode scalar order, so plain
// std::string comparison already compares texts scalar by scalar.
//
// Unless a function says otherwise, ill-formed UTF-8 in an argument is read
// as U+FFFD for each maximal ill-formed subsequence (the Unicode
// recommendation), the same way decodeLossy repairs it.
namespace pendrel::unicode {

constexpr char32_t replacementCharacter = U'\uFFFD';

// --- UTF-8 ------------------------------------------------------------------

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates,
// or values above U+10FFFF).
bool isValidUTF8(std::string_view bytes);

// Decodes the scalar that starts at `offset` (which must be < text.size())
// and moves `offset` past it. An ill-formed sequence yields U+FFFD and moves
// past its maximal ill-formed subsequence, always by at least one byte.
char32_t nextScalar(std::string_view text, std::size_t& offset);

// For hot loops over bytes (the JSON reader and writer).
// Decodes the scalar at p. Returns its length in bytes (1 to 4), or 0 when the
// bytes there are not well-formed UTF-8 (overlong forms, surrogates, values
// above U+10FFFF, truncated or stray continuation bytes).
inline std::size_t decodeWellFormed(const unsigned char* p, const unsigned char* end, char32_t& scalar) {
  const unsigned char lead = *p;
  if (lead < 0x80) {
    scalar = lead;
    return 1;
  }
  std::size_t length;
  char32_t minimum;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, scalar = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, scalar = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, scalar = lead & 0x07;
  } else {
    return 0;
  }
  if (static_cast<std::size_t>(end - p) < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    scalar = (scalar << 6) | (p[i] & 0x3F);
  }
  if (scalar < minimum || scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) return 0;
  return length;
}

// Appends the UTF-8 form of a scalar value. Surrogates and values above
// U+10FFFF are written as U+FFFD.
void appendScalar(std::string& out, char32_t scalar);

// The bytes as valid UTF-8: each maximal ill-formed subsequence becomes
// U+FFFD. Valid input comes back unchanged.
std::string decodeLossy(std::string_view bytes);

// The bytes with every byte that is not part of a well-formed sequence
// written as \xNN (lower-case hexadecimal): the text "Bad" followed by the
// bytes FF FE becomes "Bad\xff\xfe". Valid input comes back unchanged.
std::string escapedInvalidBytes(std::string_view bytes);

// --- White space and trimming ----------------------------------------------

// The Unicode White_Space property (tab, line feed, space, NBSP, U+2028, ...).
bool isWhiteSpace(char32_t scalar);
// Blanks that keep to one line: general category Zs (space, NBSP, ...) and the tab.
bool isHorizontalSpace(char32_t scalar);
// Blanks and line breaks: categories Zs, Zl and Zp, U+0009 to U+000D and U+0085.
bool isSpaceOrNewline(char32_t scalar);

// The text without the leading and trailing scalars for which `strip` is
// true. The result is a view into `text`.
std::string_view trimmed(std::string_view text, bool (*strip)(char32_t) = isWhiteSpace);

// --- Case -------------------------------------------------------------------

// Full case mappings of the root locale: "ß" upper-cases to "SS", "İ"
// lower-cases to "i̇", and "I" always lower-cases to "i".
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);
// Default full case folding, for caseless comparison: "Straße" and
// "STRASSE" fold to the same text.
std::string caseFolded(std::string_view text);

// --- Normalisation ----------------------------------------------------------

enum class NormalForm { nfc, nfd, nfkc, nfkd };
std::string normalized(std::string_view text, NormalForm form);

// --- Grapheme clusters (user-perceived characters) -------------------------

// Number of extended grapheme clusters: "e" + U+0301 is one, "\r\n" is one,
// a flag made of two regional indicators is one.
std::size_t graphemeCount(std::string_view text);
// The first `count` grapheme clusters of the text (all of it when it has no
// more). The result is a view into `text`.
std::string_view graphemePrefix(std::string_view text, std::size_t count);
// The grapheme clusters of the text in order, as views into `text`.
std::vector<std::string_view> graphemes(std::string_view text);

// What a user-perceived character is, judged by its first scalar: the marks
// that may follow a base letter or digit do not change what it is. An empty
// text is neither.
// A letter: the first scalar has the Alphabetic property.
bool isLetterCharacter(std::string_view character);
// A number: Unicode gives the first scalar a numeric type (decimal digits of
// any script, other digits, fractions, Roman numerals and the like).
bool isNumberCharacter(std::string_view character);

// --- Regular expressions ----------------------------------------------------

// One match: the byte range of the whole match in the searched text, and the
// text of each group (index 0 is the whole match; a group that took no part
// in the match is absent).
struct RegexMatch {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::vector<std::optional<std::string>> groups;
};

struct RegexOptions {
  bool caseInsensitive = false;
};

// A compiled ICU regular expression. ICU syntax: \A, \z, look-behind and
// Unicode properties work; \d, \w and \s are Unicode-aware (\d is any Nd
// digit), so patterns that mean ASCII digits say [0-9]. "$" matches at the
// end and before a final line terminator. Compile once and reuse: a Regex
// is cheap to copy and safe to use from several threads at once.
class Regex {
 public:
  // The compiled pattern, or nothing when the pattern is not valid.
  static std::optional<Regex> compile(std::string_view pattern, RegexOptions options = {});
  // For the program's own fixed patterns: the compiled pattern, or
  // std::logic_error when the pattern is not valid.
  static Regex fixed(std::string_view pattern, RegexOptions options = {});

  // True when the pattern matches anywhere in the text.
  bool search(std::string_view text) const;
  // True when the pattern matches the whole text.
  bool matchesWhole(std::string_view text) const;
  // The first match that begins at or after byte `from`.
  std::optional<RegexMatch> firstMatch(std::string_view text, std::size_t from = 0) const;
  // Every non-overlapping match, left to right.
  std::vector<RegexMatch> allMatches(std::string_view text) const;
  // The text with every match replaced by `replacement`, taken literally.
  std::string replaceAll(std::string_view text, std::string_view replacement) const;

 private:
  struct Compiled;
  explicit Regex(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}
  std::shared_ptr<const Compiled> compiled_;
};

}  // namespace pendrel::unicode
