// Unicode text operations on UTF-8 strings, implemented with ICU.
#include "core/platform/unicode.h"

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <limits>
#include <stdexcept>

namespace pendrel::unicode {

namespace {

// ICU's casing functions take a locale id; "" selects the root locale,
// whereas a null id would select the process default.
constexpr const char* rootLocale = "";

void check(UErrorCode status, const char* what) {
  if (U_FAILURE(status)) {
    throw std::runtime_error(std::string(what) + " failed: " + u_errorName(status));
  }
}

// ICU's string lengths are 32-bit.
icu::StringPiece piece(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    throw std::length_error("text too long for Unicode processing");
  }
  return {text.data(), static_cast<int32_t>(text.size())};
}

// Runs an ICU UTF-8 transformation on well-formed input only, repairing the
// text first when needed, so every function reads ill-formed bytes alike.
template <typename Transform>
std::string transformed(std::string_view text, const char* what, Transform transform) {
  std::string repaired;
  if (!isValidUTF8(text)) {
    repaired = decodeLossy(text);
    text = repaired;
  }
  std::string out;
  icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(text.size()));
  UErrorCode status = U_ZERO_ERROR;
  transform(piece(text), sink, status);
  check(status, what);
  return out;
}

// A UText reading a UTF-8 buffer in place; ICU's indexes into it are byte offsets.
class Utf8Text {
 public:
  explicit Utf8Text(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    utext_openUTF8(&text_, text.data(), static_cast<int64_t>(text.size()), &status);
    check(status, "opening text");
  }
  ~Utf8Text() { utext_close(&text_); }
  Utf8Text(const Utf8Text&) = delete;
  Utf8Text& operator=(const Utf8Text&) = delete;
  UText* get() { return &text_; }

 private:
  UText text_ = UTEXT_INITIALIZER;
};

// Creating a character break iterator loads rule data, so each thread keeps one.
icu::BreakIterator& characterBreaks() {
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> created(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    check(status, "creating the grapheme iterator");
    return created;
  }();
  return *iterator;
}

// Walks grapheme boundaries of a text: calls `visit` with the byte offset of
// the end of each cluster until it returns false or the text ends.
template <typename Visit>
void forEachGraphemeEnd(std::string_view text, Visit visit) {
  if (text.empty()) return;
  Utf8Text utext(text);
  icu::BreakIterator& breaks = characterBreaks();
  UErrorCode status = U_ZERO_ERROR;
  breaks.setText(utext.get(), status);
  check(status, "setting grapheme text");
  for (int32_t end = breaks.next(); end != icu::BreakIterator::DONE; end = breaks.next()) {
    if (!visit(static_cast<std::size_t>(end))) return;
  }
}

// One run of a pattern over one text.
class Matcher {
 public:
  Matcher(const icu::RegexPattern& pattern, std::string_view text) : text_(text), utext_(text) {
    UErrorCode status = U_ZERO_ERROR;
    matcher_.reset(pattern.matcher(status));
    check(status, "creating a regular-expression matcher");
    matcher_->reset(utext_.get());
  }

  bool find(std::size_t from) {
    UErrorCode status = U_ZERO_ERROR;
    bool found = matcher_->find(static_cast<int64_t>(from), status);
    check(status, "regular-expression search");
    return found;
  }
  bool findNext() {
    UErrorCode status = U_ZERO_ERROR;
    bool found = matcher_->find(status);
    check(status, "regular-expression search");
    return found;
  }
  bool matchesWhole() {
    UErrorCode status = U_ZERO_ERROR;
    bool matched = matcher_->matches(status);
    check(status, "regular-expression match");
    return matched;
  }

  // The match found last.
  RegexMatch current() const {
    RegexMatch match;
    UErrorCode status = U_ZERO_ERROR;
    int32_t groups = matcher_->groupCount();
    for (int32_t group = 0; group <= groups; ++group) {
      int64_t begin = matcher_->start64(group, status);
      int64_t end = matcher_->end64(group, status);
      check(status, "reading a regular-expression group");
      if (begin < 0) {
        match.groups.emplace_back();
      } else {
        match.groups.emplace_back(std::string(
            text_.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin))));
      }
      if (group == 0) {
        match.begin = static_cast<std::size_t>(begin);
        match.end = static_cast<std::size_t>(end);
      }
    }
    return match;
  }

 private:
  std::string_view text_;
  Utf8Text utext_;
  std::unique_ptr<icu::RegexMatcher> matcher_;
};

}  // namespace

// --- UTF-8 ------------------------------------------------------------------

char32_t nextScalar(std::string_view text, std::size_t& offset) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const std::size_t length = text.size();
  UChar32 c;
  U8_NEXT_OR_FFFD(s, offset, length, c);
  return static_cast<char32_t>(c);
}

void appendScalar(std::string& out, char32_t scalar) {
  if (scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) scalar = replacementCharacter;
  if (scalar < 0x80) {
    out.push_back(static_cast<char>(scalar));
  } else if (scalar < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (scalar >> 6)));
    out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
  } else if (scalar < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (scalar >> 12)));
    out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (scalar >> 18)));
    out.push_back(static_cast<char>(0x80 | ((scalar >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
  }
}

std::string decodeLossy(std::string_view bytes) {
  if (isValidUTF8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 8);
  for (std::size_t offset = 0; offset < bytes.size();) {
    appendScalar(out, nextScalar(bytes, offset));
  }
  return out;
}

std::string escapedInvalidBytes(std::string_view bytes) {
  static constexpr char hexDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    char32_t scalar = 0;
    if (const std::size_t length = decodeWellFormed(p, end, scalar); length > 0) {
      out.append(reinterpret_cast<const char*>(p), length);
      p += length;
    } else {
      out += "\\x";
      out += hexDigits[*p >> 4];
      out += hexDigits[*p & 0xF];
      ++p;
    }
  }
  return out;
}

// --- White space and trimming ----------------------------------------------

bool isWhiteSpace(char32_t scalar) {
  return u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_WHITE_SPACE);
}

bool isHorizontalSpace(char32_t scalar) {
  return scalar == U'\t' || u_charType(static_cast<UChar32>(scalar)) == U_SPACE_SEPARATOR;
}

bool isSpaceOrNewline(char32_t scalar) {
  if ((scalar >= U'\t' && scalar <= U'\r') || scalar == U'\u0085') return true;
  const auto type = u_charType(static_cast<UChar32>(scalar));
  return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

std::string_view trimmed(std::string_view text, bool (*strip)(char32_t)) {
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    std::size_t start = offset;
    if (!strip(nextScalar(text, offset))) {
      if (begin == text.size()) begin = start;
      end = offset;
    }
  }
  if (begin >= end) return text.substr(0, 0);
  return text.substr(begin, end - begin);
}

// --- Case -------------------------------------------------------------------

std::string lowercased(std::string_view text) {
  return transformed(text, "lower-casing", [](icu::StringPiece src, icu::ByteSink& sink, UErrorCode& status) {
    icu::CaseMap::utf8ToLower(rootLocale, 0, src, sink, nullptr, status);
  });
}

std::string uppercased(std::string_view text) {
  return transformed(text, "upper-casing", [](icu::StringPiece src, icu::ByteSink& sink, UErrorCode& status) {
    icu::CaseMap::utf8ToUpper(rootLocale, 0, src, sink, nullptr, status);
  });
}

std::string caseFolded(std::string_view text) {
  return transformed(text, "case folding", [](icu::StringPiece src, icu::ByteSink& sink, UErrorCode& status) {
    icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT, src, sink, nullptr, status);
  });
}

// --- Normalisation ----------------------------------------------------------

std::string normalized(std::string_view text, NormalForm form) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = nullptr;
  switch (form) {
    case NormalForm::nfc: normalizer = icu::Normalizer2::getNFCInstance(status); break;
    case NormalForm::nfd: normalizer = icu::Normalizer2::getNFDInstance(status); break;
    case NormalForm::nfkc: normalizer = icu::Normalizer2::getNFKCInstance(status); break;
    case NormalForm::nfkd: normalizer = icu::Normalizer2::getNFKDInstance(status); break;
  }
  check(status, "loading normalisation data");
  return transformed(text, "normalisation", [normalizer](icu::StringPiece src, icu::ByteSink& sink, UErrorCode& status) {
    normalizer->normalizeUTF8(0, src, sink, nullptr, status);
  });
}

// --- Grapheme clusters -----------------------------------------------------

std::size_t graphemeCount(std::string_view text) {
  std::size_t count = 0;
  forEachGraphemeEnd(text, [&count](std::size_t) {
    ++count;
    return true;
  });
  return count;
}

std::string_view graphemePrefix(std::string_view text, std::size_t count) {
  if (count == 0) return text.substr(0, 0);
  std::size_t seen = 0;
  std::size_t end = text.size();
  forEachGraphemeEnd(text, [&](std::size_t clusterEnd) {
    if (++seen < count) return true;
    end = clusterEnd;
    return false;
  });
  return text.substr(0, end);
}

std::vector<std::string_view> graphemes(std::string_view text) {
  std::vector<std::string_view> clusters;
  std::size_t start = 0;
  forEachGraphemeEnd(text, [&](std::size_t end) {
    clusters.push_back(text.substr(start, end - start));
    start = end;
    return true;
  });
  return clusters;
}

namespace {

std::optional<char32_t> firstScalar(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t offset = 0;
  return nextScalar(text, offset);
}

}  // namespace

bool isLetterCharacter(std::string_view character) {
  const auto scalar = firstScalar(character);
  return scalar && u_hasBinaryProperty(static_cast<UChar32>(*scalar), UCHAR_ALPHABETIC);
}

bool isNumberCharacter(std::string_view character) {
  const auto scalar = firstScalar(character);
  return scalar && u_getIntPropertyValue(static_cast<UChar32>(*scalar), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// --- Regular expressions ----------------------------------------------------

struct Regex::Compiled {
  std::unique_ptr<icu::RegexPattern> pattern;
};

std::optional<Regex> Regex::compile(std::string_view pattern, RegexOptions options) {
  if (!isValidUTF8(pattern)) return std::nullopt;
  uint32_t flags = options.caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0;
  UParseError where;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexPattern> compiled(
      icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(piece(pattern)), flags, where, status));
  if (U_FAILURE(status)) return std::nullopt;
  return Regex(std::make_shared<const Compiled>(Compiled{std::move(compiled)}));
}

Regex Regex::fixed(std::string_view pattern, RegexOptions options) {
  std::optional<Regex> regex = compile(pattern, options);
  if (!regex) throw std::logic_error("invalid regular expression: " + std::string(pattern));
  return *std::move(regex);
}

bool Regex::search(std::string_view text) const { return Matcher(*compiled_->pattern, text).find(0); }

bool Regex::matchesWhole(std::string_view text) const {
  return Matcher(*compiled_->pattern, text).matchesWhole();
}

std::optional<RegexMatch> Regex::firstMatch(std::string_view text, std::size_t from) const {
  if (from > text.size()) return std::nullopt;
  Matcher matcher(*compiled_->pattern, text);
  if (!matcher.find(from)) return std::nullopt;
  return matcher.current();
}

std::vector<RegexMatch> Regex::allMatches(std::string_view text) const {
  std::vector<RegexMatch> matches;
  Matcher matcher(*compiled_->pattern, text);
  while (matcher.findNext()) matches.push_back(matcher.current());
  return matches;
}

std::string Regex::replaceAll(std::string_view text, std::string_view replacement) const {
  std::string out;
  std::size_t copied = 0;
  for (const RegexMatch& match : allMatches(text)) {
    out.append(text.substr(copied, match.begin - copied));
    out.append(replacement);
    copied = match.end;
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace pendrel::unicode
