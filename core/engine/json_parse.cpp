// The lenient one-pass JSON byte parser with Python-json error messages and byte offsets.
#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "core/engine/error.h"
#include "core/engine/json.h"
#include "core/engine/json_utf8.h"

namespace pendrel {
namespace {

// Arrays and objects nested deeper than this are refused, so that hostile input
// cannot exhaust the stack through the parser's recursion.
constexpr int maxDepth = 512;

bool isWhitespace(unsigned char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

bool isNumberByte(unsigned char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

int hexDigit(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void appendUTF8(std::string& out, char32_t scalar) {
  if (scalar < 0x80) {
    out += static_cast<char>(scalar);
  } else if (scalar < 0x800) {
    out += static_cast<char>(0xC0 | (scalar >> 6));
    out += static_cast<char>(0x80 | (scalar & 0x3F));
  } else if (scalar < 0x10000) {
    out += static_cast<char>(0xE0 | (scalar >> 12));
    out += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (scalar & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (scalar >> 18));
    out += static_cast<char>(0x80 | ((scalar >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (scalar & 0x3F));
  }
}

bool validUTF8(const std::string& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    // Skip ASCII eight bytes at a time; most strings are ASCII.
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if (word & 0x8080808080808080ULL) break;
      p += 8;
    }
    if (p == end) break;
    char32_t scalar;
    const std::size_t length = json_utf8::decode(p, end, scalar);
    if (length == 0) return false;
    p += length;
  }
  return true;
}

// Reads a whole token as a double by the decimal floating-point grammar (one
// optional sign, ".5" and "5." accepted); too large gives an infinity, too small zero.
std::optional<double> readDouble(std::string_view token) {
  const char* p = token.data();
  const char* end = p + token.size();
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (p == end || *p == '+' || *p == '-') return std::nullopt;
  double value = 0;
  const auto [stop, error] = std::from_chars(p, end, value, std::chars_format::general);
  if (stop != end) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // from_chars leaves the value unset when out of range; strtod in the C
    // locale gives the infinity or zero (or subnormal) this reader promises.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string text(p, end);
    value = strtod_l(text.c_str(), nullptr, cLocale);
  } else if (error != std::errc{}) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

class Parser {
 public:
  Parser(std::string_view bytes, bool decimalFloats)
      : data_(reinterpret_cast<const unsigned char*>(bytes.data())),
        size_(bytes.size()),
        decimalFloats_(decimalFloats) {}

  JSON document() {
    JSON result = value();
    skipWhitespace();
    if (pos_ < size_) fail("Extra data", pos_);
    return result;
  }

 private:
  [[noreturn]] void fail(std::string_view what, std::size_t offset) const {
    throw EngineError::invalid("Invalid JSON: " + std::string(what) + " at offset " +
                               std::to_string(offset));
  }

  void skipWhitespace() {
    while (pos_ < size_ && isWhitespace(data_[pos_])) ++pos_;
  }

  JSON value() {
    skipWhitespace();
    if (pos_ >= size_) fail("Expecting value", pos_);
    switch (data_[pos_]) {
      case '[': return array();
      case '{': return object();
      case '"': return JSON(string());
      case 'f': return literal("false", JSON(false));
      case 'n': return literal("null", JSON());
      case 't': return literal("true", JSON(true));
      default: return number();
    }
  }

  JSON literal(std::string_view word, JSON result) {
    if (size_ - pos_ < word.size() || std::memcmp(data_ + pos_, word.data(), word.size()) != 0) {
      fail("Expecting value", pos_);
    }
    pos_ += word.size();
    return result;
  }

  JSON number() {
    const std::size_t start = pos_;
    if (data_[pos_] == '-') ++pos_;
    bool integer = true;
    for (; pos_ < size_ && isNumberByte(data_[pos_]); ++pos_) {
      if (data_[pos_] < '0' || data_[pos_] > '9') integer = false;
    }
    if (pos_ == start) fail("Expecting value", start);
    const std::string_view token(reinterpret_cast<const char*>(data_) + start, pos_ - start);
    if (integer) {
      std::int64_t whole = 0;
      const auto [stop, error] = std::from_chars(token.data(), token.data() + token.size(), whole);
      if (error == std::errc{} && stop == token.data() + token.size()) {
        return JSON(static_cast<long long>(whole));
      }
      // Beyond 64 bits the number is kept as a double, in decimal mode too.
      if (const auto real = readDouble(token)) return JSON(*real);
      fail("Expecting value", pos_);
    }
    const auto real = readDouble(token);
    if (!real) fail("Expecting value", pos_);
    if (decimalFloats_) return JSON::decimal(std::string(token));
    return JSON(*real);
  }

  // Bytes that end a plain run inside a string: the quote, the backslash, controls.
  static bool special(unsigned char c) { return c == '"' || c == '\\' || c < 0x20; }

  std::string string() {
    ++pos_;
    std::string out;
    for (;;) {
      const std::size_t run = pos_;
      while (pos_ < size_ && !special(data_[pos_])) ++pos_;
      out.append(reinterpret_cast<const char*>(data_) + run, pos_ - run);
      if (pos_ >= size_) fail("Unterminated string", size_);
      const unsigned char c = data_[pos_];
      if (c == '"') {
        ++pos_;
        if (!validUTF8(out)) throw EngineError::invalid("Invalid JSON: Invalid UTF-8");
        return out;
      }
      if (c < 0x20) fail("Invalid control character", pos_);
      escape(out);
    }
  }

  // The current byte is a backslash.
  void escape(std::string& out) {
    ++pos_;
    if (pos_ >= size_) fail("Unterminated string", size_);
    const unsigned char letter = data_[pos_++];
    switch (letter) {
      case '"': out += '"'; break;
      case '/': out += '/'; break;
      case '\\': out += '\\'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': unicodeEscape(out); break;
      default: fail("Invalid \\escape", pos_);
    }
  }

  char32_t hex4() {
    if (size_ - pos_ < 4) fail("Invalid \\uXXXX escape", pos_);
    char32_t code = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const int digit = hexDigit(data_[pos_ + i]);
      if (digit < 0) fail("Invalid \\uXXXX escape", pos_);
      code = code * 16 + static_cast<char32_t>(digit);
    }
    pos_ += 4;
    return code;
  }

  // The position is just after "u".
  void unicodeEscape(std::string& out) {
    char32_t code = hex4();
    if (code >= 0xD800 && code <= 0xDBFF && size_ - pos_ >= 6 && data_[pos_] == '\\' &&
        data_[pos_ + 1] == 'u') {
      const std::size_t secondEscape = pos_;
      pos_ += 2;
      const char32_t low = hex4();
      if (low >= 0xDC00 && low <= 0xDFFF) {
        code = 0x10000 + ((code & 0x3FF) << 10) + (low & 0x3FF);
      } else {
        pos_ = secondEscape;
      }
    }
    // A surrogate left alone stands for no character.
    if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
    appendUTF8(out, code);
  }

  JSON array() {
    enter();
    ++pos_;
    JSON::Array items;
    skipWhitespace();
    if (pos_ < size_ && data_[pos_] == ']') {
      ++pos_;
      return leave(JSON(std::move(items)));
    }
    for (;;) {
      items.push_back(value());
      skipWhitespace();
      if (pos_ >= size_) fail("Expecting ',' delimiter", size_);
      const unsigned char c = data_[pos_];
      if (c == ']') {
        ++pos_;
        return leave(JSON(std::move(items)));
      }
      if (c != ',') fail("Expecting ',' delimiter", pos_);
      ++pos_;
    }
  }

  JSON object() {
    enter();
    ++pos_;
    JSON::Object members;
    skipWhitespace();
    if (pos_ < size_ && data_[pos_] == '}') {
      ++pos_;
      return leave(JSON(std::move(members)));
    }
    for (;;) {
      if (pos_ >= size_ || data_[pos_] != '"') fail("Expecting property name", pos_);
      std::string key = string();
      skipWhitespace();
      if (pos_ >= size_ || data_[pos_] != ':') fail("Expecting ':'", pos_);
      ++pos_;
      JSON member = value();
      // A repeated key keeps its first position and takes its last value.
      const auto existing = std::find_if(members.begin(), members.end(),
                                         [&](const JSON::Pair& p) { return p.first == key; });
      if (existing != members.end()) {
        existing->second = std::move(member);
      } else {
        members.emplace_back(std::move(key), std::move(member));
      }
      skipWhitespace();
      if (pos_ >= size_) fail("Expecting ',' delimiter", size_);
      const unsigned char c = data_[pos_];
      if (c == '}') {
        ++pos_;
        return leave(JSON(std::move(members)));
      }
      if (c != ',') fail("Expecting ',' delimiter", pos_);
      ++pos_;
      skipWhitespace();
    }
  }

  // The current byte opens an array or object.
  void enter() {
    if (depth_ == maxDepth) fail("Nesting too deep", pos_);
    ++depth_;
  }

  JSON leave(JSON result) {
    --depth_;
    return result;
  }

  const unsigned char* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  bool decimalFloats_;
  int depth_ = 0;
};

}  // namespace

JSON JSON::parse(std::string_view bytes, bool decimalFloats) {
  return Parser(bytes, decimalFloats).document();
}

}  // namespace pendrel
