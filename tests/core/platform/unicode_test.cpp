// Tests for UTF-8 handling, white space, case, normalisation and grapheme clusters.
#include "core/platform/unicode.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pendrel::unicode {
namespace {

TEST(UTF8, Validity) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"", true},
      {"plain ascii", true},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},  // é € 😀
      {"\xF4\x8F\xBF\xBF", true},                             // U+10FFFF
      {"\xEF\xBF\xBE", true},                                 // a noncharacter is still a scalar
      {"\xC0\xAF", false},                                    // overlong "/"
      {"\xE0\x80\xAF", false},                                // overlong three-byte form
      {"\xED\xA0\x80", false},                                // surrogate U+D800
      {"\xF4\x90\x80\x80", false},                            // above U+10FFFF
      {"\xE2\x82", false},                                    // truncated at the end
      {"a\x80z", false},                                      // lone continuation byte
      {"\xF5\x80\x80\x80", false},                            // lead byte never used
      {"\xC3\x28", false},                                    // lead without its continuation
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isValidUTF8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
  }
}

// The judgement one scalar at a time: the definition the block-wise check must match.
bool wellFormedScalars(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  for (char32_t scalar; p < end; p += decodeWellFormed(p, end, scalar)) {
    if (decodeWellFormed(p, end, scalar) == 0) return false;
  }
  return true;
}

TEST(UTF8, ValidityMatchesTheScalarWalkAcrossBlockEdges) {
  // Bytes of every kind the check tells apart: ASCII, continuations of each
  // range, and leads at each edge of what they may start.
  const std::vector<unsigned char> kinds = {0x41, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0,
                                            0xE1, 0xEC, 0xED, 0xEE, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xF7, 0xF8, 0xFF};
  // Every run of up to three such bytes, and four-byte runs behind the leads that need four.
  std::vector<std::string> sequences = {""};
  for (std::size_t length = 1, from = 0; length <= 3; ++length) {
    const std::size_t to = sequences.size();
    for (std::size_t at = from; at < to; ++at) {
      for (const unsigned char byte : kinds) sequences.push_back(sequences[at] + static_cast<char>(byte));
    }
    from = to;
  }
  for (const char lead : {'\xF0', '\xF3', '\xF4', '\xF5'}) {
    for (const unsigned char second : kinds) {
      for (const unsigned char third : kinds) {
        for (const unsigned char fourth : kinds) {
          sequences.push_back({lead, static_cast<char>(second), static_cast<char>(third), static_cast<char>(fourth)});
        }
      }
    }
  }
  // Every pair of bytes.
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      sequences.push_back({static_cast<char>(first), static_cast<char>(second)});
    }
  }
  // Each alone, at the end of one and two blocks of ASCII, and across the
  // edge between two blocks, of 16 bytes, of 32 and of 64 (whose ASCII
  // blocks are passed over).
  for (const std::string& sequence : sequences) {
    const std::string blockEnd = std::string(16 - std::min<std::size_t>(sequence.size(), 16), 'a') + sequence;
    const std::string wideBlockEnd = std::string(32 - std::min<std::size_t>(sequence.size(), 32), 'a') + sequence;
    for (const std::string& text : {sequence, blockEnd, std::string(29, 'a') + sequence,
                                    std::string(14, 'a') + sequence + "zz",
                                    std::string(13, 'a') + sequence + std::string(20, 'z'), wideBlockEnd,
                                    std::string(30, 'a') + sequence + "zz",
                                    std::string(45, 'a') + sequence + std::string(40, 'z'),
                                    std::string(64 - std::min<std::size_t>(sequence.size(), 64), 'a') + sequence +
                                        std::string(64, 'z'),
                                    std::string(62, 'a') + sequence + std::string(130, 'z'),
                                    std::string(64, 'a') + sequence + std::string(63, 'z')}) {
      ASSERT_EQ(isValidUTF8(text), wellFormedScalars(text)) << testing::PrintToString(text);
    }
  }
}

TEST(UTF8, ValidityOfLongTextsWithOneFaultMatchesTheScalarWalk) {
  // A long text of mixed scalars, then with each byte in turn replaced by one
  // that may break it: the fault must be found wherever it falls.
  std::string text;
  for (int i = 0; i < 12; ++i) text += "ab \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xED\x9F\xBF\xF4\x8F\xBF\xBF;";
  ASSERT_TRUE(isValidUTF8(text));
  for (std::size_t at = 0; at < text.size(); ++at) {
    for (const unsigned char byte : {0x80, 0xBF, 0xC3, 0xE2, 0xF0, 0x41, 0xFF}) {
      std::string broken = text;
      broken[at] = static_cast<char>(byte);
      ASSERT_EQ(isValidUTF8(broken), wellFormedScalars(broken)) << at << " " << static_cast<int>(byte);
    }
  }
}

TEST(UTF8, NextScalarWalksScalarsAndReplacesIllFormedRuns) {
  struct Case {
    std::string bytes;
    std::vector<char32_t> scalars;
    std::vector<std::size_t> offsets;  // offset after each scalar
  };
  const std::vector<Case> cases = {
      {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {U'a', U'é', U'€', U'😀'}, {1, 3, 6, 10}},
      // A truncated sequence is one maximal subpart: one U+FFFD, then the next scalar.
      {"\xE2\x82" "A", {replacementCharacter, U'A'}, {2, 3}},
      {"\xF0\x9F\x98" "x", {replacementCharacter, U'x'}, {3, 4}},
      // C0 can start nothing, so each byte is replaced on its own.
      {"\xC0\xAF", {replacementCharacter, replacementCharacter}, {1, 2}},
      // ED A0 would be a surrogate: ED is cut off at once, then A0 and 80 alone.
      {"\xED\xA0\x80", {replacementCharacter, replacementCharacter, replacementCharacter}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    std::vector<char32_t> scalars;
    std::vector<std::size_t> offsets;
    for (std::size_t offset = 0; offset < c.bytes.size();) {
      scalars.push_back(nextScalar(c.bytes, offset));
      offsets.push_back(offset);
    }
    EXPECT_EQ(scalars, c.scalars) << testing::PrintToString(c.bytes);
    EXPECT_EQ(offsets, c.offsets) << testing::PrintToString(c.bytes);
  }
}

TEST(UTF8, AppendScalarRoundTripsAtEveryLengthBoundary) {
  struct Case {
    char32_t scalar;
    std::size_t length;
  };
  const std::vector<Case> cases = {{0x00, 1},   {0x7F, 1},   {0x80, 2},    {0x7FF, 2},     {0x800, 3},
                                   {0xD7FF, 3}, {0xE000, 3}, {0xFFFF, 3},  {0x10000, 4},   {0x10FFFF, 4}};
  for (const Case& c : cases) {
    std::string out;
    appendScalar(out, c.scalar);
    ASSERT_EQ(out.size(), c.length) << std::hex << static_cast<unsigned>(c.scalar);
    EXPECT_TRUE(isValidUTF8(out)) << std::hex << static_cast<unsigned>(c.scalar);
    std::size_t offset = 0;
    EXPECT_EQ(nextScalar(out, offset), c.scalar);
    EXPECT_EQ(offset, c.length);
  }
}

TEST(UTF8, AppendScalarWritesReplacementForNonScalars) {
  for (char32_t value : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    std::string out;
    appendScalar(out, value);
    EXPECT_EQ(out, "\xEF\xBF\xBD") << std::hex << static_cast<unsigned>(value);
  }
}

TEST(UTF8, DecodeLossy) {
  struct Case {
    std::string bytes;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"a\xFF" "b", "a\uFFFD" "b"},
      {"\xE2\x82", "\uFFFD"},
      {"\xF0\x9F\x98" "x", "\uFFFDx"},
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
      {std::string("nul\0kept", 8), std::string("nul\0kept", 8)},
  };
  for (const Case& c : cases) {
    std::string decoded = decodeLossy(c.bytes);
    EXPECT_EQ(decoded, c.expected) << testing::PrintToString(c.bytes);
    EXPECT_TRUE(isValidUTF8(decoded));
  }
}

TEST(UTF8, EscapedInvalidBytes) {
  struct Case {
    std::string bytes;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
      {"Bad\xFF\xFE", "Bad\\xff\\xfe"},
      // Each byte of a truncated, overlong or surrogate sequence on its own.
      {"\xE2\x82" "x", "\\xe2\\x82x"},
      {"\xC0\xAF", "\\xc0\\xaf"},
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},
      {"\xC3\x28", "\\xc3("},
  };
  for (const Case& c : cases) EXPECT_EQ(escapedInvalidBytes(c.bytes), c.expected) << testing::PrintToString(c.bytes);
}

TEST(WhiteSpace, FollowsTheWhiteSpaceProperty) {
  for (char32_t s : {U' ', U'\t', U'\n', U'\r', U'\v', U'\f', U'\u0085', U'\u00A0', U'\u1680', U'\u2000',
                     U'\u200A', U'\u2028', U'\u2029', U'\u202F', U'\u205F', U'\u3000'}) {
    EXPECT_TRUE(isWhiteSpace(s)) << std::hex << static_cast<unsigned>(s);
  }
  // Zero-width space, BOM and the information separators are not White_Space.
  for (char32_t s : {U'a', U'\0', U'\u200B', U'\uFEFF', U'\u001C', U'\u001F', U'_'}) {
    EXPECT_FALSE(isWhiteSpace(s)) << std::hex << static_cast<unsigned>(s);
  }
}

// Blanks on one line, and blanks with line breaks: neither takes a zero-width space.
TEST(WhiteSpace, HorizontalSpacesAndNewlines) {
  struct Case {
    char32_t scalar;
    bool horizontal;
    bool spaceOrNewline;
  };
  const Case cases[] = {
      {U' ', true, true},        {U'\t', true, true},        {U'\u00A0', true, true},   {U'\u202F', true, true},
      {U'\u3000', true, true},   {U'\n', false, true},       {U'\r', false, true},      {U'\v', false, true},
      {U'\f', false, true},      {U'\u0085', false, true},   {U'\u2028', false, true},  {U'\u2029', false, true},
      {U'\u200B', false, false}, {U'\u001C', false, false},  {U'a', false, false},      {U'\0', false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isHorizontalSpace(c.scalar), c.horizontal) << std::hex << static_cast<unsigned>(c.scalar);
    EXPECT_EQ(isSpaceOrNewline(c.scalar), c.spaceOrNewline) << std::hex << static_cast<unsigned>(c.scalar);
  }
  EXPECT_EQ(trimmed(" \t12\n\u00A0", isHorizontalSpace), "12\n");
}

bool isDash(char32_t scalar) { return scalar == U'-' || scalar == U'–'; }

TEST(WhiteSpace, Trimmed) {
  struct Case {
    std::string text;
    std::string expected;
    bool (*strip)(char32_t);
  };
  const std::vector<Case> cases = {
      {"  a b  ", "a b", isWhiteSpace},
      {"\u00A0\u3000x\u2028", "x", isWhiteSpace},
      {"\t\n", "", isWhiteSpace},
      {"", "", isWhiteSpace},
      {"x", "x", isWhiteSpace},
      {"\u200Bx\u200B", "\u200Bx\u200B", isWhiteSpace},
      {"é \u00E9", "é \u00E9", isWhiteSpace},
      {"–-a-b–", "a-b", isDash},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trimmed(c.text, c.strip), c.expected) << testing::PrintToString(c.text);
  }
}

TEST(Case, MapsWithFullRootLocaleMappings) {
  struct Case {
    std::string text;
    std::string lower;
    std::string upper;
    std::string folded;
  };
  const std::vector<Case> cases = {
      {"ÀbC", "àbc", "ÀBC", "àbc"},
      {"Straße", "straße", "STRASSE", "strasse"},
      {"İ", "i\u0307", "İ", "i\u0307"},
      {"ﬁ", "ﬁ", "FI", "fi"},
      {"ΣΑΣ", "σας", "ΣΑΣ", "σασ"},
      {"123 -_", "123 -_", "123 -_", "123 -_"},
      {"A\xFF", "a\uFFFD", "A\uFFFD", "a\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lowercased(c.text), c.lower) << c.text;
    EXPECT_EQ(uppercased(c.text), c.upper) << c.text;
    EXPECT_EQ(caseFolded(c.text), c.folded) << c.text;
  }
  EXPECT_EQ(caseFolded("Straße"), caseFolded("STRASSE"));
}

TEST(Case, IgnoresTheProcessLocale) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale previous = icu::Locale::getDefault();
  icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
  ASSERT_TRUE(U_SUCCESS(status));
  // Turkish would map I to dotless ı and i to dotted İ.
  const std::string lower = lowercased("I");
  const std::string upper = uppercased("i");
  icu::Locale::setDefault(previous, status);
  EXPECT_EQ(lower, "i");
  EXPECT_EQ(upper, "I");
}

TEST(Normalisation, Forms) {
  struct Case {
    std::string text;
    NormalForm form;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"e\u0301", NormalForm::nfc, "é"},
      {"é", NormalForm::nfd, "e\u0301"},
      {"ﬁ", NormalForm::nfc, "ﬁ"},
      {"ﬁ", NormalForm::nfkc, "fi"},
      {"①", NormalForm::nfkc, "1"},
      {"ñ", NormalForm::nfkd, "n\u0303"},
      // Canonical reordering of combining marks: below (220) before above (230).
      {"a\u0301\u0323", NormalForm::nfd, "a\u0323\u0301"},
      {"Å", NormalForm::nfc, "Å"},  // the angstrom sign becomes A with ring
      {"", NormalForm::nfc, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(normalized(c.text, c.form), c.expected) << c.text << " form " << static_cast<int>(c.form);
  }
}

TEST(Graphemes, Count) {
  struct Case {
    std::string text;
    std::size_t count;
  };
  const std::vector<Case> cases = {
      {"", 0},
      {"abc", 3},
      {"e\u0301", 1},
      {"\r\n", 1},
      {"\n\r", 2},
      {"🇫🇷", 1},
      {"🇫🇷🇩🇪", 2},
      {"👨\u200D👩\u200D👧", 1},
      {"👍🏽", 1},
      {"नि", 1},
      {"\u1100\u1161\u11A8", 1},  // Hangul jamo L V T
      {"日本語", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(graphemeCount(c.text), c.count) << c.text;
  }
}

TEST(Graphemes, Prefix) {
  struct Case {
    std::string text;
    std::size_t count;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"abc", 0, ""},
      {"abc", 2, "ab"},
      {"abc", 3, "abc"},
      {"abc", 10, "abc"},
      {"", 1, ""},
      {"e\u0301x", 1, "e\u0301"},
      {"🇫🇷🇩🇪", 1, "🇫🇷"},
      {"a\r\nb", 2, "a\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(graphemePrefix(c.text, c.count), c.expected) << c.text << " / " << c.count;
  }
}

TEST(Graphemes, Split) {
  struct Case {
    std::string text;
    std::vector<std::string_view> expected;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"ab", {"a", "b"}},
      {"e\u0301x", {"e\u0301", "x"}},
      {"🇫🇷🇩🇪", {"🇫🇷", "🇩🇪"}},
      {"a\r\nb", {"a", "\r\n", "b"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(graphemes(c.text), c.expected) << c.text;
  }
}

TEST(Graphemes, LettersAndNumbers) {
  struct Case {
    std::string character;
    bool letter;
    bool number;
  };
  const std::vector<Case> cases = {
      {"a", true, false},
      {"É", true, false},
      {"e\u0301", true, false},
      {"и", true, false},
      {"丈", true, false},
      {"7", false, true},
      {"٣", false, true},    // Arabic-Indic digit three
      {"²", false, true},    // superscript two
      {"½", false, true},
      {"Ⅻ", true, true},     // Roman numeral twelve: a letter-number
      {"①", false, true},
      {"-", false, false},
      {" ", false, false},
      {"–", false, false},
      {"_", false, false},
      {"😀", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isLetterCharacter(c.character), c.letter) << c.character;
    EXPECT_EQ(isNumberCharacter(c.character), c.number) << c.character;
  }
}

}  // namespace
}  // namespace pendrel::unicode
