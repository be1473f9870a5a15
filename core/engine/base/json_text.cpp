// JSONText and the printers' string escapes.
#include "core/engine/base/json_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>

#include "core/platform/large_pages.h"
#include "core/platform/unicode.h"

namespace pendrel {
namespace {

constexpr char hexDigits[] = "0123456789abcdef";

template <typename Put>
void putUnitEscape(Put& put, unsigned unit) {
  const char text[] = {'\\', 'u', hexDigits[(unit >> 12) & 0xF], hexDigits[(unit >> 8) & 0xF],
                       hexDigits[(unit >> 4) & 0xF], hexDigits[unit & 0xF]};
  put(text, sizeof text);
}

// Bytes that stand for themselves inside a string, without and with ensureASCII.
struct PlainBytes {
  std::array<bool, 256> anyText{};
  std::array<bool, 256> ascii{};

  constexpr PlainBytes() {
    for (unsigned c = 0x20; c < 256; ++c) {
      anyText[c] = c != '"' && c != '\\';
      ascii[c] = anyText[c] && c < 0x7F;
    }
  }
};
// Constant, so that it is ready for writers that run before main.
constexpr PlainBytes plainBytes;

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

// The high bit of each byte of the word that is not plain.
std::uint64_t stops(std::uint64_t word, bool ensureASCII) {
  std::uint64_t marks = below(word, 0x20) | below(word ^ (eachByte * '"'), 1) | below(word ^ (eachByte * '\\'), 1);
  // From 0x7F up: DEL, and every byte with its high bit set.
  if (ensureASCII) marks |= below(word ^ (eachByte * 0x7F), 1) | (word & highBits);
  return marks;
}

// The first byte of [p, end) that is not plain, else end: a word at a time
// where the text allows, for strings are mostly plain.
const unsigned char* plainRun(const unsigned char* p, const unsigned char* end, bool ensureASCII,
                              const std::array<bool, 256>& plain) {
  for (; end - p >= 8; p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if (const std::uint64_t marks = stops(word, ensureASCII)) return p + std::countr_zero(marks) / 8;
  }
  while (p < end && plain[*p]) ++p;
  return p;
}

// The text's escapes, handed to put(bytes, size) piece by piece.
template <typename Put>
void escape(std::string_view text, bool ensureASCII, Put put) {
  const std::array<bool, 256>& plain = ensureASCII ? plainBytes.ascii : plainBytes.anyText;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const auto* run = p;
    p = plainRun(p, end, ensureASCII, plain);
    put(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
    if (p == end) break;
    const unsigned char c = *p;
    const char* shortEscape = nullptr;
    switch (c) {
      case '"': shortEscape = "\\\""; break;
      case '\\': shortEscape = "\\\\"; break;
      case '\b': shortEscape = "\\b"; break;
      case '\t': shortEscape = "\\t"; break;
      case '\n': shortEscape = "\\n"; break;
      case '\f': shortEscape = "\\f"; break;
      case '\r': shortEscape = "\\r"; break;
      default: break;
    }
    if (shortEscape) {
      put(shortEscape, 2);
      ++p;
      continue;
    }
    if (c < 0x80) {
      putUnitEscape(put, c);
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
      putUnitEscape(put, 0xD800 + ((scalar - 0x10000) >> 10));
      putUnitEscape(put, 0xDC00 + ((scalar - 0x10000) & 0x3FF));
    } else {
      putUnitEscape(put, scalar);
    }
  }
}

// Room is made a stretch at a time, for making room means filling it.
constexpr std::size_t stretch = std::size_t{64} << 10;

}  // namespace

TextBuffer::TextBuffer(std::size_t capacity) {
  LargePages::reserve(out_, capacity);
  at_ = end_ = out_.data();
}

void TextBuffer::escaped(std::string_view text, bool ensureASCII) {
  // Most texts are plain all through: their words are copied as they are
  // scanned, into room for the text and a word over, up to the first byte
  // that is not plain, and only the rest goes through escape().
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  char* out = room(text.size() + sizeof(std::uint64_t));
  for (; end - p >= 8; p += 8, out += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    std::memcpy(out, &word, sizeof word);
    if (const std::uint64_t marks = stops(word, ensureASCII)) {
      const int run = std::countr_zero(marks) / 8;
      p += run;
      out += run;
      break;
    }
  }
  const std::array<bool, 256>& plain = ensureASCII ? plainBytes.ascii : plainBytes.anyText;
  if (end - p < 8) {
    while (p < end && plain[*p]) *out++ = static_cast<char>(*p++);
  }
  done(out);
  if (p == end) return;
  escape(std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)), ensureASCII,
         [this](const char* piece, std::size_t size) { put(std::string_view(piece, size)); });
}

std::string TextBuffer::take() {
  ahead_.reset();
  out_.resize(size());
  std::string text = std::move(out_);
  out_.clear();
  at_ = end_ = out_.data();
  return text;
}

void TextBuffer::enlarge(std::size_t capacity) {
  // The text moves: no faulting in of the room it leaves.
  ahead_.reset();
  const std::size_t written = size();
  // A fresh buffer, asked for huge pages before the text is copied in:
  // growing in place would fault in the copy a small page at a time.
  std::string larger;
  LargePages::reserve(larger, capacity);
  larger.assign(out_.data(), written);
  out_ = std::move(larger);
  at_ = end_ = out_.data() + written;
}

void TextBuffer::reserve(std::size_t bytes) {
  if (size() + bytes > out_.capacity()) enlarge(size() + bytes);
}

void TextBuffer::grow(std::size_t bytes) {
  const std::size_t written = size();
  const std::size_t needed = written + bytes;
  if (needed > out_.capacity()) enlarge(std::max(needed, 2 * out_.capacity()));
  out_.resize(std::max(needed, std::min(written + stretch, out_.capacity())));
  at_ = out_.data() + written;
  end_ = out_.data() + out_.size();
}

void TextBuffer::ahead(std::size_t bytes) {
  ahead_.reset();
  const std::size_t room = out_.capacity() - size();
  ahead_.emplace(at_, std::min(bytes, room));
}

JSONText::JSONText(std::size_t capacity) : text_(capacity) {}

std::string JSONText::take() { return text_.take(); }

void JSONText::item() {
  const std::string_view text = text_.text();
  if (!text.empty() && text.back() != '{' && text.back() != '[' && text.back() != ':') text_.put(',');
}

void JSONText::open(char bracket) {
  item();
  text_.put(bracket);
}

void JSONText::close(char bracket) { text_.put(bracket); }

void JSONText::key(std::string_view name) {
  string(name);
  text_.put(':');
}

void JSONText::quotedKey(std::string_view quoted) {
  item();
  text_.put(quoted);
}

void JSONText::null() {
  item();
  text_.put("null");
}

void JSONText::boolean(bool value) {
  item();
  text_.put(value ? "true" : "false");
}

void JSONText::integer(std::int64_t value) {
  item();
  // Twenty characters hold every 64-bit integer and its sign.
  constexpr std::size_t digits = 20;
  char* at = text_.room(digits);
  text_.done(std::to_chars(at, at + digits, value).ptr);
}

void JSONText::string(std::string_view text) { joined({text}); }

void JSONText::joined(std::initializer_list<std::string_view> texts) {
  item();
  text_.put('"');
  for (const std::string_view text : texts) text_.escaped(text, false);
  text_.put('"');
}

void JSONText::tree(const JSON& value) {
  item();
  text_.put(value.compactText());
}

void JSONText::ahead(std::size_t bytes) { text_.ahead(bytes); }

void JSONText::written(std::string_view values) {
  if (values.empty()) return;
  item();
  text_.put(values);
}

}  // namespace pendrel
