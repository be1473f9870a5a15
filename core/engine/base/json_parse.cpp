// The lenient one-pass JSON byte parser with Python-json error messages and byte offsets.
#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/engine/base/error.h"
#include "core/engine/base/json.h"
#include "core/engine/base/json_events.h"
#include "core/engine/base/json_filter.h"
#include "core/engine/base/json_string_blocks.h"
#include "core/engine/base/json_tape.h"
#include "core/platform/large_pages.h"
#include "core/platform/processor.h"
#include "core/platform/unicode.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)

// The bytes of sixteen that cannot continue a plain string run (the quote,
// the backslash and controls), each marked all ones.
__m128i stopBytes(__m128i bytes) {
  const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1F)), bytes);
  return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))),
                      control);
}

#endif

// Marks in each byte's top bit the bytes of an eight-byte word that cannot
// continue a plain string run: the quote, the backslash and controls. The
// lowest marked byte is exact; bits above it may be spurious.
std::uint64_t stopBytes(std::uint64_t word) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t highs = 0x8080808080808080ULL;
  const auto zeroByte = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
  const std::uint64_t quote = zeroByte(word ^ (ones * '"'));
  const std::uint64_t backslash = zeroByte(word ^ (ones * '\\'));
  const std::uint64_t control = (word - ones * 0x20) & ~word & highs;
  return quote | backslash | control;
}

#if defined(__x86_64__)

// Whether this processor passes over strings 32 bytes at a time, asked once
// as the program starts; a parse run before that, while statics are set up,
// takes the narrow way, which finds the same.
const bool wideBlocks = Processor::hasAVX2();

#endif

bool isEscapeLetter(unsigned char c) {
  switch (c) {
    case '"': case '/': case '\\': case 'b': case 'f': case 'n': case 'r': case 't': case 'u': return true;
    default: return false;
  }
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

// Finds an object's earlier pair with a key while the object is being read.
// Small objects are searched in order; a large one gets a hash index, so that
// an object of many thousands of keys does not take quadratic time.
class KeyIndex {
 public:
  // The position in members of the pair with the key, from base on.
  std::optional<std::size_t> find(const JSON::Object& members, std::size_t base,
                                  const std::string& key) {
    if (index_.empty()) {
      if (members.size() - base < linearLimit) {
        for (std::size_t i = base; i < members.size(); ++i) {
          if (members[i].first == key) return i;
        }
        return std::nullopt;
      }
      for (std::size_t i = base; i < members.size(); ++i) index_.emplace(members[i].first, i);
    }
    const auto found = index_.find(key);
    if (found == index_.end()) return std::nullopt;
    return found->second;
  }

  // Records a new pair's key at its position.
  void add(const std::string& key, std::size_t position) {
    if (!index_.empty()) index_.emplace(key, position);
  }

 private:
  static constexpr std::size_t linearLimit = 32;
  std::unordered_map<std::string, std::size_t> index_;
};

// How a value is read: built, or only checked (and told to the parser's
// events when `tell` is set).
struct Shape {
  bool build = true;
  bool tell = false;
};

// The scratch stacks and string of one thread's parses. They outlive a
// document, so that reading line after line allocates only the values built;
// one document's leftovers are cut off when it ends.
struct Scratch {
  JSON::Array items;
  JSON::Object members;
  std::string text;
};

Scratch& threadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

class Parser {
 public:
  // With events, the top-level object's members named `streamed` are told
  // to them rather than built.
  Parser(std::string_view bytes, bool decimalFloats, JSONEvents* events = nullptr, std::string_view streamed = {})
      : data_(reinterpret_cast<const unsigned char*>(bytes.data())),
        size_(bytes.size()),
        decimalFloats_(decimalFloats),
        events_(events),
        streamed_(streamed),
        items_(threadScratch().items),
        members_(threadScratch().members),
        scratch_(threadScratch().text),
        itemsBase_(items_.size()),
        membersBase_(members_.size()) {}
  // A failed document leaves its partial containers on the stacks; a huge one
  // would keep its room for the thread's life.
  ~Parser() {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(itemsBase_), items_.end());
    members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(membersBase_), members_.end());
    if (itemsBase_ == 0 && items_.capacity() > keptRoom) JSON::Array().swap(items_);
    if (membersBase_ == 0 && members_.capacity() > keptRoom) JSON::Object().swap(members_);
    if (scratch_.capacity() > keptRoom * 64) std::string().swap(scratch_);
  }
  // Values go onto the tape's nodes, decoded texts into its text room.
  Parser(std::string_view bytes, std::vector<JSONNode>& nodes, std::string& decoded) : Parser(bytes, false) {
    nodes_ = &nodes;
    decoded_ = &decoded;
  }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // The document's value, or nothing when the bytes are not one JSON value.
  std::optional<JSON> document(Shape shape = {}) {
    JSON result = value(shape);
    if (failed_) return std::nullopt;
    skipWhitespace();
    if (pos_ < size_) fail("Extra data", pos_);
    if (failed_) return std::nullopt;
    return result;
  }

  // The document onto the tape through the filter (nullptr: whole); false
  // when the bytes are not one JSON value.
  bool tapeDocument(const JSONFilter* filter) {
    onTape(filter);
    if (failed_) return false;
    skipWhitespace();
    if (pos_ < size_) fail("Extra data", pos_);
    return !failed_;
  }

  // The message of the failure that ended document().
  std::string failure() const {
    if (failOffset_ == noOffset) return "Invalid JSON: " + std::string(failWhat_);
    return "Invalid JSON: " + std::string(failWhat_) + " at offset " + std::to_string(failOffset_);
  }

 private:
  static constexpr std::size_t noOffset = static_cast<std::size_t>(-1);

  // Marks the document failed: every step then ends at once, building nothing
  // more. Text that is not JSON is common in agent logs (blank lines), so the
  // message is only put together when it is asked for.
  void fail(const char* what, std::size_t offset) {
    failed_ = true;
    failWhat_ = what;
    failOffset_ = offset;
  }

  void skipWhitespace() { nextByte(); }

  // The byte after any whitespace from here, the position left at it; -1 at the end.
  int nextByte() {
    for (; pos_ < size_; ++pos_) {
      // Records are mostly written without whitespace: a byte above the
      // space is told apart by one comparison.
      const unsigned char c = data_[pos_];
      if (c > ' ' || !isWhitespace(c)) return c;
    }
    return -1;
  }

  JSON value(Shape shape = {}) {
    skipWhitespace();
    if (pos_ >= size_) {
      fail("Expecting value", pos_);
      return JSON();
    }
    switch (data_[pos_]) {
      case '[': return array(shape);
      case '{': return object(shape);
      case '"':
        if (shape.build) return text(stringView());
        if (telling(shape)) {
          const std::string_view decoded = stringView();
          if (!failed_) events_->text(decoded);
          return JSON();
        }
        skipText();
        return JSON();
      case 'f': return told(shape, literal("false", JSON(false)));
      case 'n': return told(shape, literal("null", JSON()));
      case 't': return told(shape, literal("true", JSON(true)));
      default: return number(shape);
    }
  }

  // A value only checked, as value() checks it: a string, the commonest,
  // with no call through value() and no tree value made and dropped.
  void skipValue() {
    if (nextByte() == '"') return skipText();
    value(Shape{.build = false});
  }

  // Checks the string that starts here: a short one is passed over here, a
  // long one needs the blocks.
  void skipText() {
    const std::size_t end = plainClose(pos_ + 1, 16);
    if (end == noOffset) return skipString();
    pos_ = end + 1;
  }

  // Whether the values read are told to events rather than built or only checked.
  static bool telling(Shape shape) { return shape.tell; }

  // A number checked, told to the events.
  JSON told(std::string_view token) {
    events_->number(token);
    return JSON();
  }

  // A literal read, told to the events when there are any.
  JSON told(Shape shape, JSON result) {
    if (!telling(shape) || failed_) return result;
    if (const auto flag = result.boolValue()) {
      events_->boolean(*flag);
    } else {
      events_->null();
    }
    return JSON();
  }

  JSON literal(std::string_view word, JSON result) {
    if (size_ - pos_ < word.size() || std::memcmp(data_ + pos_, word.data(), word.size()) != 0) {
      fail("Expecting value", pos_);
      return JSON();
    }
    pos_ += word.size();
    return result;
  }

  JSON number(Shape shape) {
    const std::optional<Number> read = readNumber();
    if (!read) return JSON();
    if (telling(shape)) return told(read->token);
    if (read->whole) return JSON(static_cast<long long>(*read->whole));
    // Beyond 64 bits an integer is kept as a double, in decimal mode too.
    if (decimalFloats_ && !read->integer) return JSON::decimal(std::string(read->token));
    return JSON(read->real);
  }

  // A number's token, and its value: `whole` when the token is an integer
  // that fits 64 bits, else `real`.
  struct Number {
    std::string_view token;
    bool integer = true;
    std::optional<std::int64_t> whole;
    double real = 0;
  };

  // Reads the number that starts here; nothing, failed, when its token is none.
  std::optional<Number> readNumber() {
    const std::size_t start = pos_;
    const bool negative = data_[pos_] == '-';
    if (negative) ++pos_;
    // Most numbers are counts: their digits are added up as they are passed.
    const std::size_t first = pos_;
    std::uint64_t magnitude = 0;
    for (; pos_ < size_ && data_[pos_] >= '0' && data_[pos_] <= '9'; ++pos_) {
      magnitude = magnitude * 10 + (data_[pos_] - '0');
    }
    const std::size_t digits = pos_ - first;
    Number read;
    for (; pos_ < size_ && isNumberByte(data_[pos_]); ++pos_) read.integer = false;
    if (pos_ == start) {
      fail("Expecting value", start);
      return std::nullopt;
    }
    read.token = std::string_view(reinterpret_cast<const char*>(data_) + start, pos_ - start);
    // Eighteen digits never overflow; longer integers and a lone sign are left to from_chars.
    if (read.integer && digits > 0 && digits <= 18) {
      read.whole = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
      return read;
    }
    if (read.integer) {
      std::int64_t whole = 0;
      const auto [stop, error] = std::from_chars(read.token.data(), read.token.data() + read.token.size(), whole);
      if (error == std::errc{} && stop == read.token.data() + read.token.size()) {
        read.whole = whole;
        return read;
      }
    }
    const auto real = readDouble(read.token);
    if (!real) {
      fail("Expecting value", pos_);
      return std::nullopt;
    }
    read.real = *real;
    return read;
  }

  // Steps over bytes that need no decoding: all but the quote, the backslash
  // and controls. Returns whether bytes of 128 and up may have been among
  // them, whose UTF-8 the string's close then judges in one pass.
  bool plainRun() {
    const unsigned char* p = data_ + pos_;
    const unsigned char* const end = data_ + size_;
    // Every byte looked at counts, even past the stop: a spurious mark costs
    // only a needless check.
    std::uint64_t seen = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time while they last; the words below go on with
    // what is left.
    __m128i high = _mm_setzero_si128();
    while (end - p >= 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      high = _mm_or_si128(high, bytes);
      if (const int mask = _mm_movemask_epi8(stopBytes(bytes))) {
        // The stop is found: the words below have nothing left to look at.
        pos_ = static_cast<std::size_t>(p + __builtin_ctz(static_cast<unsigned>(mask)) - data_);
        return _mm_movemask_epi8(high) != 0;
      }
      p += 16;
    }
    if (_mm_movemask_epi8(high) != 0) seen = 0x80;
#endif
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      seen |= word;
      const std::uint64_t stops = stopBytes(word);
      if (stops) {
        p += __builtin_ctzll(stops) / 8;
        break;
      }
      p += 8;
    }
    while (p < end && *p >= 0x20 && *p != '"' && *p != '\\') seen |= *p++;
    pos_ = static_cast<std::size_t>(p - data_);
    return (seen & 0x8080808080808080ULL) != 0;
  }

  std::string string() { return std::string(stringView()); }

  // A text value; a long one is copied into huge pages where the kernel allows.
  static JSON text(std::string_view decoded) {
    if (decoded.size() < largeRoom) return JSON(decoded);
    std::string copy;
    LargePages::reserve(copy, decoded.size());
    copy.append(decoded);
    return JSON(std::move(copy));
  }

  // The decoded string that starts here: the input's bytes as they stand when
  // it holds no escapes, else the scratch text (valid until the next string).
  // Empty when the string fails.
  // Most strings (keys, names, times) are plain ASCII: their end is found
  // here, with no call, and only others are decoded.
  __attribute__((always_inline)) std::string_view stringView() {
    const std::size_t start = pos_ + 1;
    if (const std::size_t end = plainClose(start, size_); end != noOffset) {
      pos_ = end + 1;
      return {reinterpret_cast<const char*>(data_) + start, end - start};
    }
    return decodedString();
  }

  // The closing quote of the string from `start` when that string is plain
  // ASCII and closes within about `limit` bytes, found sixteen bytes at a
  // time; else noOffset.
  __attribute__((always_inline)) std::size_t plainClose(std::size_t start, std::size_t limit) const {
#if defined(__SSE2__)
    for (std::size_t at = start; size_ - at >= 16 && at - start < limit; at += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data_ + at));
      // The first byte that stops the run or has its high bit set.
      if (const int marks = _mm_movemask_epi8(_mm_or_si128(stopBytes(bytes), bytes))) {
        const std::size_t end = at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(marks)));
        return data_[end] == '"' ? end : noOffset;
      }
    }
#endif
    return noOffset;
  }

  __attribute__((noinline)) std::string_view decodedString() {
    const std::size_t start = pos_ + 1;
    const bool escaped = stringEnd();
    if (failed_) return {};
    if (escaped) return scratch_;
    return {reinterpret_cast<const char*>(data_) + start, pos_ - 1 - start};
  }

  // Checks a string as string() does, building nothing: 64 bytes at a
  // time, where the string's end, its escapes and its faults are found from
  // bit masks, and only escapes the masks do not clear are looked at one by
  // one (a "u" and its four digits, or a bad one). Its UTF-8 is judged in the
  // same pass.
  // Kept out of value(), as are array() and object(), so that reading a
  // scalar does not pay for their large stack frame. The way the blocks are
  // read is chosen here, once per string rather than per block.
  __attribute__((noinline)) void skipString() {
#if defined(__x86_64__)
    if (wideBlocks) return skipWideString();
#endif
    skipStringBy<stringBlocks::NarrowBlocks>();
  }

#if defined(__x86_64__)
  // Built for AVX2 whole, so that the blocks are read in the loop itself,
  // their tables and results kept in registers.
  __attribute__((noinline, flatten, target("avx2"))) void skipWideString() {
    skipStringBy<stringBlocks::WideBlocks>();
  }
#endif

  // The check itself, the blocks read by `Blocks` (see NarrowBlocks).
  template <class Blocks>
  __attribute__((always_inline)) void skipStringBy() {
    const std::size_t start = pos_ + 1;
    Blocks blocks;
    std::uint64_t carried = 0;
    // Looks at the block at `block` that `blocks` has taken, of which the
    // bytes in `inside` are the input's; true once the string has ended or failed.
    const auto ends = [&](std::size_t block, std::uint64_t inside) __attribute__((always_inline)) {
      const stringBlocks::StringMasks masks = blocks.masks();
      const std::uint64_t escaped = stringBlocks::escapedBytes(masks.backslashes, carried) & inside;
      // An escaped control byte is a bad escape, found below in byte order.
      const std::uint64_t stop = masks.stops & ~escaped & inside;
      const std::uint64_t first = stop & (0 - stop);
      const std::uint64_t before = stop != 0 ? first - 1 : ~std::uint64_t{0};
      for (std::uint64_t looked = escaped & before & ~blocks.letters(); looked != 0; looked &= looked - 1) {
        if (!escapeChecked(block + static_cast<std::size_t>(__builtin_ctzll(looked)))) return true;
      }
      if (stop == 0) {
        blocks.pass();
        return false;
      }
      pos_ = block + static_cast<std::size_t>(__builtin_ctzll(stop));
      if (data_[pos_] != '"') {
        fail("Invalid control character", pos_);
        return true;
      }
      ++pos_;
      const std::string_view raw(reinterpret_cast<const char*>(data_) + start, pos_ - 1 - start);
      if (!blocks.wellFormed(raw, first | before)) fail("Invalid UTF-8", noOffset);
      return true;
    };
    std::size_t block = start;
    for (; size_ - block >= 64; block += 64) {
      blocks.load(data_ + block);
      if (ends(block, ~std::uint64_t{0})) return;
    }
    // The input's last bytes, copied out so that nothing past its end is read.
    const std::size_t left = size_ - block;
    if (left > 0) {
      alignas(32) unsigned char last[64] = {};
      std::memcpy(last, data_ + block, left);
      blocks.load(last);
      if (ends(block, (std::uint64_t{1} << left) - 1)) return;
    }
    fail("Unterminated string", size_);
  }

  // Checks the escape whose letter is at `at`, as escape() would read it.
  // False when it fails.
  bool escapeChecked(std::size_t at) {
    const unsigned char letter = data_[at];
    if (!isEscapeLetter(letter)) {
      fail("Invalid \\escape", at + 1);
      return false;
    }
    if (letter != 'u') return true;
    pos_ = at + 1;
    return hex4().has_value();
  }

  // Moves past the string that starts here, checking it. True when it held
  // escapes; the scratch text then holds it decoded.
  bool stringEnd() {
    ++pos_;
    const std::size_t start = pos_;
    bool high = plainRun();
    if (pos_ < size_ && data_[pos_] == '"') {
      ++pos_;
      if (high) judgeUTF8(start);
      return false;
    }
    // Escapes: decoded into the reused scratch text.
    scratch_.assign(reinterpret_cast<const char*>(data_) + start, pos_ - start);
    for (;;) {
      if (pos_ >= size_) {
        fail("Unterminated string", size_);
        return false;
      }
      const unsigned char c = data_[pos_];
      if (c == '"') {
        ++pos_;
        if (high) judgeUTF8(start);
        return true;
      }
      if (c < 0x20) {
        fail("Invalid control character", pos_);
        return false;
      }
      if (!escape(scratch_)) return false;
      const std::size_t run = pos_;
      high = plainRun() || high;
      scratch_.append(reinterpret_cast<const char*>(data_) + run, pos_ - run);
    }
  }

  // A string is judged once it closes, on its raw bytes from `start` to its
  // closing quote: escapes are ASCII and only ever add whole characters, so
  // the raw bytes are well-formed exactly when the decoded text is.
  void judgeUTF8(std::size_t start) {
    const std::string_view raw(reinterpret_cast<const char*>(data_) + start, pos_ - 1 - start);
    if (!unicode::isValidUTF8(raw)) fail("Invalid UTF-8", noOffset);
  }

  // The current byte is a backslash. False when the escape fails.
  bool escape(std::string& out) {
    ++pos_;
    if (pos_ >= size_) {
      fail("Unterminated string", size_);
      return false;
    }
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
      case 'u': return unicodeEscape(out);
      default:
        fail("Invalid \\escape", pos_);
        return false;
    }
    return true;
  }

  // Four hex digits, or nothing when they fail.
  std::optional<char32_t> hex4() {
    if (size_ - pos_ < 4) {
      fail("Invalid \\uXXXX escape", pos_);
      return std::nullopt;
    }
    char32_t code = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const int digit = hexDigit(data_[pos_ + i]);
      if (digit < 0) {
        fail("Invalid \\uXXXX escape", pos_);
        return std::nullopt;
      }
      code = code * 16 + static_cast<char32_t>(digit);
    }
    pos_ += 4;
    return code;
  }

  // The position is just after "u".
  bool unicodeEscape(std::string& out) {
    const auto first = hex4();
    if (!first) return false;
    char32_t code = *first;
    if (code >= 0xD800 && code <= 0xDBFF && size_ - pos_ >= 6 && data_[pos_] == '\\' &&
        data_[pos_ + 1] == 'u') {
      const std::size_t secondEscape = pos_;
      pos_ += 2;
      const auto low = hex4();
      if (!low) return false;
      if (*low >= 0xDC00 && *low <= 0xDFFF) {
        code = 0x10000 + ((code & 0x3FF) << 10) + (*low & 0x3FF);
      } else {
        pos_ = secondEscape;
      }
    }
    // A surrogate left alone stands for no character: appendScalar writes U+FFFD.
    unicode::appendScalar(out, code);
    return true;
  }

  // Elements and members collect on scratch stacks shared by all levels, so each
  // finished container is allocated once at its final size.
  __attribute__((noinline)) JSON array(Shape shape) {
    if (!enter()) return JSON();
    const Level level(*this);
    ++pos_;
    if (telling(shape)) events_->beginArray();
    const std::size_t base = items_.size();
    skipWhitespace();
    if (pos_ < size_ && data_[pos_] == ']') {
      ++pos_;
      if (telling(shape)) events_->endArray();
      return shape.build ? JSON(JSON::Array()) : JSON();
    }
    for (;;) {
      if (shape.build) {
        grow(items_);
        items_.push_back(value(shape));
      } else if (telling(shape)) {
        value(shape);
      } else {
        skipValue();
      }
      if (failed_) return JSON();
      skipWhitespace();
      if (pos_ >= size_) {
        fail("Expecting ',' delimiter", size_);
        return JSON();
      }
      const unsigned char c = data_[pos_];
      if (c == ']') {
        ++pos_;
        if (telling(shape)) events_->endArray();
        return shape.build ? JSON(take(items_, base)) : JSON();
      }
      if (c != ',') {
        fail("Expecting ',' delimiter", pos_);
        return JSON();
      }
      ++pos_;
    }
  }

  __attribute__((noinline)) JSON object(Shape shape) {
    if (!enter()) return JSON();
    const Level level(*this);
    ++pos_;
    if (telling(shape)) events_->beginObject();
    const std::size_t base = members_.size();
    KeyIndex keys;
    skipWhitespace();
    if (pos_ < size_ && data_[pos_] == '}') {
      ++pos_;
      if (telling(shape)) events_->endObject();
      return shape.build ? JSON(JSON::Object()) : JSON();
    }
    for (;;) {
      if (pos_ >= size_ || data_[pos_] != '"') {
        fail("Expecting property name", pos_);
        return JSON();
      }
      std::string key;
      if (shape.build) {
        key = string();
      } else if (telling(shape)) {
        const std::string_view text = stringView();
        if (!failed_) events_->key(text);
      } else {
        skipText();
      }
      if (failed_) return JSON();
      skipWhitespace();
      if (pos_ >= size_ || data_[pos_] != ':') {
        fail("Expecting ':'", pos_);
        return JSON();
      }
      ++pos_;
      if (!shape.build) {
        if (telling(shape)) {
          value(shape);
        } else {
          skipValue();
        }
        if (failed_) return JSON();
      } else {
        // A streamed member's value goes to the events and stands as null.
        const bool streamed = events_ != nullptr && depth_ == 1 && key == streamed_;
        JSON member = value(Shape{.build = !streamed, .tell = streamed});
        if (failed_) return JSON();
        // A repeated key keeps its first position and takes its last value.
        if (const auto existing = keys.find(members_, base, key)) {
          members_[*existing].second = std::move(member);
        } else {
          keys.add(key, members_.size());
          grow(members_);
          members_.emplace_back(std::move(key), std::move(member));
        }
      }
      skipWhitespace();
      if (pos_ >= size_) {
        fail("Expecting ',' delimiter", size_);
        return JSON();
      }
      const unsigned char c = data_[pos_];
      if (c == '}') {
        ++pos_;
        if (telling(shape)) events_->endObject();
        return shape.build ? JSON(take(members_, base)) : JSON();
      }
      if (c != ',') {
        fail("Expecting ',' delimiter", pos_);
        return JSON();
      }
      ++pos_;
      skipWhitespace();
    }
  }

  // A value onto the tape through the filter (nullptr: whole), checked as
  // value() checks it.
  void onTape(const JSONFilter* filter) {
    const int first = nextByte();
    if (first < 0) {
      fail("Expecting value", pos_);
      return;
    }
    JSONNode node;
    switch (first) {
      case '[': tapeArray(filter); return;
      case '{': tapeObject(filter); return;
      case '"': {
        node.kind = JSON::Kind::string;
        std::string_view decoded;
        if (filter == nullptr || !filter->emptyTexts) {
          decoded = kept(stringView());
        } else {
          skipText();
        }
        node.text = decoded.data();
        node.size = decoded.size();
        break;
      }
      case 'f':
      case 'n':
      case 't': {
        // Literals are built as the tree has them, which costs no room.
        const JSON scalar = value();
        node.kind = scalar.kind();
        if (scalar.kind() == JSON::Kind::boolean) node.boolean = *scalar.boolValue();
        break;
      }
      default: {
        const std::optional<Number> read = readNumber();
        if (!read) return;
        node.kind = read->whole ? JSON::Kind::integer : JSON::Kind::real;
        if (read->whole) {
          node.integer = *read->whole;
        } else {
          node.real = read->real;
        }
      }
    }
    if (!failed_) nodes_->push_back(node);
  }

  // A decoded text as it lasts on the tape: the input's bytes, or the scratch
  // text copied into the tape's text room.
  std::string_view kept(std::string_view decoded) {
    if (decoded.data() != scratch_.data()) return decoded;
    if (decoded_->capacity() < size_) decoded_->reserve(size_);
    const std::size_t at = decoded_->size();
    decoded_->append(decoded);
    return {decoded_->data() + at, decoded.size()};
  }

  // Opens a container on the tape; close() gives it its count and extent.
  std::size_t opened(JSON::Kind kind) {
    JSONNode node;
    node.kind = kind;
    nodes_->push_back(node);
    return nodes_->size() - 1;
  }

  void close(std::size_t at, std::size_t count, bool repeats = false) {
    JSONNode& node = (*nodes_)[at];
    node.size = count;
    node.span = nodes_->size() - at;
    node.repeats = repeats;
  }

  // The filter applies to each element alike.
  __attribute__((noinline)) void tapeArray(const JSONFilter* filter) {
    if (!enter()) return;
    const Level level(*this);
    ++pos_;
    const std::size_t at = opened(JSON::Kind::array);
    if (nextByte() == ']') {
      ++pos_;
      close(at, 0);
      return;
    }
    for (std::size_t count = 1;; ++count) {
      onTape(filter);
      if (failed_) return;
      // At the end the position is the input's size, where the whole parse fails too.
      const int c = nextByte();
      if (c == ']') {
        ++pos_;
        close(at, count);
        return;
      }
      if (c != ',') {
        fail("Expecting ',' delimiter", pos_);
        return;
      }
      ++pos_;
    }
  }

  // Through a filter only the members it names go onto the tape, the others
  // are checked. Whether keys repeat is known through a filter of up to 64
  // members, which names each key once; an object read whole may repeat them.
  __attribute__((noinline)) void tapeObject(const JSONFilter* filter) {
    if (!enter()) return;
    const Level level(*this);
    ++pos_;
    const std::size_t at = opened(JSON::Kind::object);
    bool repeats = filter == nullptr || filter->members.size() > 64;
    std::uint64_t seen = 0;
    std::size_t count = 0;
    int c = nextByte();
    if (c == '}') {
      ++pos_;
      close(at, 0);
      return;
    }
    for (;;) {
      if (c != '"') {
        fail("Expecting property name", pos_);
        return;
      }
      const JSONFilter::Member* named = nullptr;
      std::string_view key = stringView();
      if (filter != nullptr) named = filter->find(key);
      if (failed_) return;
      if (nextByte() != ':') {
        fail("Expecting ':'", pos_);
        return;
      }
      ++pos_;
      if (filter != nullptr && named == nullptr) {
        skipValue();
        if (failed_) return;
      } else {
        // Kept before the value is read: the scratch text holds it only until the next string.
        key = kept(key);
        JSONNode name;
        name.kind = JSON::Kind::string;
        name.text = key.data();
        name.size = key.size();
        nodes_->push_back(name);
        onTape(named != nullptr ? named->second : nullptr);
        if (failed_) return;
        ++count;
        if (named != nullptr && !repeats) {
          const std::uint64_t bit = std::uint64_t{1} << (named - filter->members.data());
          repeats = (seen & bit) != 0;
          seen |= bit;
        }
      }
      // At the end the position is the input's size, where the whole parse fails too.
      c = nextByte();
      if (c == '}') {
        ++pos_;
        close(at, count, repeats);
        return;
      }
      if (c != ',') {
        fail("Expecting ',' delimiter", pos_);
        return;
      }
      ++pos_;
      c = nextByte();
    }
  }

  // Whether one more level of nesting is allowed; the current byte opens it.
  bool enter() {
    if (depth_ < maxDepth) return true;
    fail("Nesting too deep", pos_);
    return false;
  }

  // Doubles a full scratch stack's room, in huge pages once it is large:
  // fresh memory faulted in page by page costs more than the parse itself.
  template <typename Item>
  static void grow(std::vector<Item>& stack) {
    if (stack.size() == stack.capacity()) LargePages::reserve(stack, std::max<std::size_t>(64, stack.size() * 2));
  }

  // Moves the top of a scratch stack, from base on, into a container of its own.
  template <typename Item>
  static std::vector<Item> take(std::vector<Item>& stack, std::size_t base) {
    const auto first = stack.begin() + static_cast<std::ptrdiff_t>(base);
    std::vector<Item> result;
    LargePages::reserve(result, static_cast<std::size_t>(stack.end() - first));
    result.insert(result.end(), std::make_move_iterator(first), std::make_move_iterator(stack.end()));
    stack.erase(first, stack.end());
    return result;
  }

  // One level of nesting, held while an array or object is read.
  class Level {
   public:
    explicit Level(Parser& parser) : parser_(parser) { ++parser.depth_; }
    ~Level() { --parser_.depth_; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

   private:
    Parser& parser_;
  };

  const unsigned char* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  bool decimalFloats_;
  JSONEvents* events_;
  std::string_view streamed_;
  int depth_ = 0;
  bool failed_ = false;
  const char* failWhat_ = "";
  std::size_t failOffset_ = 0;
  // Where values go when the document is read onto a tape.
  std::vector<JSONNode>* nodes_ = nullptr;
  std::string* decoded_ = nullptr;
  JSON::Array& items_;
  JSON::Object& members_;
  std::string& scratch_;
  // Where this document's part of the thread's stacks begins.
  std::size_t itemsBase_;
  std::size_t membersBase_;
  // The room the stacks keep between documents, in elements.
  static constexpr std::size_t keptRoom = 1024;
  // A text this long is worth huge pages.
  static constexpr std::size_t largeRoom = std::size_t{2} << 20;
};

}  // namespace

namespace {

JSON parsedOrThrown(Parser& parser, Shape shape) {
  std::optional<JSON> value = parser.document(shape);
  if (!value) throw EngineError::invalid(parser.failure());
  return std::move(*value);
}

}  // namespace

JSON JSON::parse(std::string_view bytes, bool decimalFloats) {
  Parser parser(bytes, decimalFloats);
  return parsedOrThrown(parser, Shape{});
}

std::optional<JSON> JSON::tryParse(std::string_view bytes) { return Parser(bytes, false).document(); }

bool JSON::isValid(std::string_view bytes) { return Parser(bytes, false).document(Shape{.build = false}).has_value(); }

JSON parseStreamingMember(std::string_view bytes, bool decimalFloats, std::string_view key, JSONEvents& events) {
  Parser parser(bytes, decimalFloats, &events, key);
  return parsedOrThrown(parser, Shape{});
}

JSONView JSONTape::parse(std::string_view bytes, const JSONFilter* filter) {
  reset();
  Parser parser(bytes, nodes_, decoded_);
  if (!parser.tapeDocument(filter)) throw EngineError::invalid(parser.failure());
  return JSONView(nodes_.data());
}

std::optional<JSONView> JSONTape::tryParse(std::string_view bytes, const JSONFilter* filter) {
  reset();
  Parser parser(bytes, nodes_, decoded_);
  if (!parser.tapeDocument(filter)) return std::nullopt;
  return JSONView(nodes_.data());
}

}  // namespace pendrel
