// Python-like text helpers.
#include "core/engine/base/text.h"

#include <cstdio>

#include "core/platform/unicode.h"

namespace pendrel {

namespace {

bool isStrippable(char32_t scalar) {
  return unicode::isWhiteSpace(scalar) || (scalar >= 0x1C && scalar <= 0x1F);
}

}  // namespace

std::string pythonStripped(std::string_view text) { return std::string(unicode::trimmed(text, isStrippable)); }

bool pythonBlank(std::string_view text) {
  for (std::size_t offset = 0; offset < text.size();) {
    const auto byte = static_cast<unsigned char>(text[offset]);
    // ASCII is judged without the Unicode tables: tab to carriage return, the separators and space.
    if (byte < 0x80) {
      if (!((byte >= '\t' && byte <= '\r') || (byte >= 0x1C && byte <= ' '))) return false;
      ++offset;
    } else if (!isStrippable(unicode::nextScalar(text, offset))) {
      return false;
    }
  }
  return true;
}

std::string pythonRepr(std::string_view text) {
  const bool hasApostrophe = text.find('\'') != std::string_view::npos;
  const bool hasDoubleQuote = text.find('"') != std::string_view::npos;
  const char quote = hasApostrophe && !hasDoubleQuote ? '"' : '\'';
  std::string out(1, quote);
  out.reserve(text.size() + 2);
  for (std::size_t offset = 0; offset < text.size();) {
    const char32_t scalar = unicode::nextScalar(text, offset);
    switch (scalar) {
      case U'\t': out += "\\t"; break;
      case U'\n': out += "\\n"; break;
      case U'\r': out += "\\r"; break;
      case U'\\': out += "\\\\"; break;
      default:
        if (scalar == static_cast<char32_t>(quote)) {
          out += '\\';
          out += quote;
        } else if (scalar < 32 || scalar == 127) {
          char escaped[5];
          std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(scalar));
          out += escaped;
        } else {
          unicode::appendScalar(out, scalar);
        }
    }
  }
  out += quote;
  return out;
}

// Byte order and byte equality of valid UTF-8 are scalar order and equality.
bool pyEqual(const std::optional<std::string>& a, const std::optional<std::string>& b) { return a == b; }

bool pyLess(std::string_view a, std::string_view b) { return a < b; }

std::string shellWord(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace pendrel
