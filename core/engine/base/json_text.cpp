// JSONText and the printers' string escapes.
#include "core/engine/base/json_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>

#include "core/platform/large_pages.h"
#include "core/platform/unicode.h"

namespace pendrel {
namespace {

constexpr char hexDigits[] = "0123456789abcdef";

void appendUnitEscape(std::string& out, unsigned unit) {
  const char text[] = {'\\', 'u', hexDigits[(unit >> 12) & 0xF], hexDigits[(unit >> 8) & 0xF],
                       hexDigits[(unit >> 4) & 0xF], hexDigits[unit & 0xF]};
  out.append(text, sizeof text);
}

// Bytes that stand for themselves inside a string, without and with ensureASCII.
struct PlainBytes {
  std::array<bool, 256> anyText{};
  std::array<bool, 256> ascii{};

  PlainBytes() {
    for (unsigned c = 0x20; c < 256; ++c) {
      anyText[c] = c != '"' && c != '\\';
      ascii[c] = anyText[c] && c < 0x7F;
    }
  }
};

// Words are read with their first byte lowest, where the scan looks first.
static_assert(std::endian::native == std::endian::little);
constexpr std::uint64_t eachByte = 0x0101010101010101;
constexpr std::uint64_t highBits = eachByte * 0x80;

// The high bit of each byte of the word that is below `limit` (at most
// 0x80). A borrow can mark bytes above a marked one, never below it, so the
// lowest mark is exact.
constexpr std::uint64_t below(std::uint64_t word, unsigned char limit) {
  return (word - eachByte * limit) & ~word & highBits;
}

// The first byte of [p, end) that is not plain, else end: a word at a time
// where the text allows, for strings are mostly plain.
const unsigned char* plainRun(const unsigned char* p, const unsigned char* end, bool ensureASCII,
                              const std::array<bool, 256>& plain) {
  for (; end - p >= 8; p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    std::uint64_t stops = below(word, 0x20) | below(word ^ (eachByte * '"'), 1) | below(word ^ (eachByte * '\\'), 1);
    // From 0x7F up: DEL, and every byte with its high bit set.
    if (ensureASCII) stops |= below(word ^ (eachByte * 0x7F), 1) | (word & highBits);
    if (stops != 0) return p + std::countr_zero(stops) / 8;
  }
  while (p < end && plain[*p]) ++p;
  return p;
}

}  // namespace

void appendEscaped(std::string& out, std::string_view text, bool ensureASCII) {
  static const PlainBytes table;
  const std::array<bool, 256>& plain = ensureASCII ? table.ascii : table.anyText;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const auto* run = p;
    p = plainRun(p, end, ensureASCII, plain);
    out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
    if (p == end) break;
    const unsigned char c = *p;
    switch (c) {
      case '"': out += "\\\""; ++p; continue;
      case '\\': out += "\\\\"; ++p; continue;
      case '\b': out += "\\b"; ++p; continue;
      case '\t': out += "\\t"; ++p; continue;
      case '\n': out += "\\n"; ++p; continue;
      case '\f': out += "\\f"; ++p; continue;
      case '\r': out += "\\r"; ++p; continue;
      default: break;
    }
    if (c < 0x80) {
      appendUnitEscape(out, c);
      ++p;
      continue;
    }
    // Only ensureASCII stops at bytes of 128 and above. Text that is not
    // UTF-8 cannot come from the parser; its stray bytes print as U+FFFD.
    char32_t scalar;
    const std::size_t length = unicode::decodeWellFormed(p, end, scalar);
    if (length == 0) {
      scalar = 0xFFFD;
      ++p;
    } else {
      p += length;
    }
    if (scalar >= 0x10000) {
      appendUnitEscape(out, 0xD800 + ((scalar - 0x10000) >> 10));
      appendUnitEscape(out, 0xDC00 + ((scalar - 0x10000) & 0x3FF));
    } else {
      appendUnitEscape(out, scalar);
    }
  }
}

JSONText::JSONText(std::size_t capacity) {
  out_.reserve(capacity);
  LargePages::prefer(out_.data(), out_.capacity());
}

void JSONText::item() {
  if (!out_.empty() && out_.back() != '{' && out_.back() != '[' && out_.back() != ':') out_ += ',';
}

void JSONText::open(char bracket) {
  item();
  out_ += bracket;
}

void JSONText::close(char bracket) { out_ += bracket; }

void JSONText::key(std::string_view name) {
  string(name);
  out_ += ':';
}

void JSONText::quotedKey(std::string_view quoted) {
  item();
  out_ += quoted;
}

void JSONText::null() {
  item();
  out_ += "null";
}

void JSONText::boolean(bool value) {
  item();
  out_ += value ? "true" : "false";
}

void JSONText::integer(std::int64_t value) {
  item();
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out_.append(digits, result.ptr);
}

void JSONText::string(std::string_view text) {
  item();
  out_ += '"';
  appendEscaped(out_, text, false);
  out_ += '"';
}

void JSONText::joined(std::initializer_list<std::string_view> texts) {
  item();
  out_ += '"';
  for (const std::string_view text : texts) appendEscaped(out_, text, false);
  out_ += '"';
}

void JSONText::tree(const JSON& value) {
  item();
  out_ += value.compactText();
}

}  // namespace pendrel
