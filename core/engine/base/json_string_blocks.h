// A JSON string passed over 64 bytes at a time: its quotes, backslashes, controls and escapes as bit masks, its UTF-8 judged on the way.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/platform/unicode.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>

#include "core/platform/utf8_blocks.h"
#endif

namespace pendrel::stringBlocks {

// One bit per byte of a 64-byte block (lowest bit first): the bytes that end
// a string (its quotes, and the control bytes that make it fail), and its
// backslashes. Which of the two a stop is, its byte tells.
struct StringMasks {
  std::uint64_t stops = 0;
  std::uint64_t backslashes = 0;
};

// The bytes of a block that a backslash escapes: each one an odd number of
// places after the start of a run of backslashes, within the run or right
// after it (so the escaped backslashes of the run too, and the byte after a
// run of odd length). `carried` tells whether the block before ended in an
// unpaired backslash, escaping this block's first byte, and is set likewise
// for the block after.
inline std::uint64_t escapedBytes(std::uint64_t backslashes, std::uint64_t& carried) {
  constexpr std::uint64_t even = 0x5555555555555555ULL;
  // An escaped backslash starts no run.
  const std::uint64_t runs = backslashes & ~carried;
  // Every byte after a backslash of a run, and the first when carried in.
  const std::uint64_t follows = (runs << 1) | carried;
  // Adding the first bit of each run that starts on an odd byte clears that
  // run: what is left marks the runs from even bytes, whose escaped bytes
  // stand on odd places; the others' stand on even places.
  const std::uint64_t oddStarts = runs & ~even & ~follows;
  std::uint64_t evenRuns = 0;
  // A run from an odd byte that reaches the block's end escapes the next block's first byte.
  carried = __builtin_add_overflow(oddStarts, runs, &evenRuns) ? 1 : 0;
  return (even ^ (evenRuns << 1)) & follows;
}

// The blocks of one string, taken in order. load() takes a block; masks()
// gives its masks, and letters() its escape letters that need no further
// look (all but "u"; none where the processor has no 32-byte shuffles, so
// that every escape is then looked at); pass() says the string goes on past
// the block; wellFormed() judges the string's UTF-8 once it ends in it.
//
// Sixteen bytes at a time where the processor has SSE2, a byte at a time
// elsewhere. A string with bytes of 128 and up is judged whole as it ends.
class NarrowBlocks {
 public:
  void load(const unsigned char* block) {
    masks_ = StringMasks();
#if defined(__SSE2__)
    for (int at = 0; at < 64; at += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at));
      const auto bits = [at](__m128i marks) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(marks))) << at;
      };
      const __m128i controls = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1F)), bytes);
      masks_.stops |= bits(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), controls));
      masks_.backslashes |= bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')));
      high_ = high_ || _mm_movemask_epi8(bytes) != 0;
    }
#else
    for (int at = 0; at < 64; ++at) {
      const std::uint64_t bit = std::uint64_t{1} << at;
      if (block[at] == '"' || block[at] < 0x20) masks_.stops |= bit;
      if (block[at] == '\\') masks_.backslashes |= bit;
      high_ = high_ || block[at] >= 0x80;
    }
#endif
  }
  const StringMasks& masks() const { return masks_; }
  std::uint64_t letters() const { return 0; }
  void pass() {}
  // `raw` is the string's bytes between its quotes; `through` marks the
  // bytes of the last block up to its closing quote.
  bool wellFormed(std::string_view raw, std::uint64_t) const { return !high_ || unicode::isValidUTF8(raw); }

 private:
  StringMasks masks_;
  // Whether a byte of 128 or up was seen, maybe past the string's end: a
  // spurious one costs only a needless check.
  bool high_ = false;
};

#if defined(__x86_64__)

// The same 32 bytes at a time where the processor has AVX2, with the escape
// letters. A block's UTF-8 is judged by look-ups after the block before,
// once it is known whether the string runs through it or ends in it. Every
// block takes the same steps, ASCII or not, escaped or not: text that mixes
// them would make a branch on either mispredicted at random.
class WideBlocks {
 public:
  __attribute__((target("avx2"))) WideBlocks()
      : previous_(_mm256_setzero_si256()),
        judged_(_mm256_setzero_si256()),
        constants_(unicode::blocks::WideConstants::make()) {}

  __attribute__((target("avx2"))) void load(const unsigned char* block) {
    low_ = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
    high_ = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
  }

  __attribute__((target("avx2"))) StringMasks masks() const {
    StringMasks masks;
    masks.stops = bits(stops(low_), stops(high_));
    masks.backslashes =
        bits(_mm256_cmpeq_epi8(low_, _mm256_set1_epi8('\\')), _mm256_cmpeq_epi8(high_, _mm256_set1_epi8('\\')));
    return masks;
  }

  // Each byte's high and low half are looked up in a table of the escape
  // letter rows it may belong to (" and / in row 2, \ in row 5, b f n in
  // row 6, r t in row 7).
  __attribute__((target("avx2"))) std::uint64_t letters() const {
    const __m256i rows = _mm256_setr_epi8(0, 0, 1, 0, 0, 2, 4, 8, 0, 0, 0, 0, 0, 0, 0, 0,  //
                                          0, 0, 1, 0, 0, 2, 4, 8, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i columns = _mm256_setr_epi8(0, 0, 1 | 4 | 8, 0, 8, 0, 4, 0, 0, 0, 0, 0, 2, 0, 4, 1,  //
                                             0, 0, 1 | 4 | 8, 0, 8, 0, 4, 0, 0, 0, 0, 0, 2, 0, 4, 1);
    const auto none = [&](__m256i bytes) __attribute__((target("avx2"))) {
      const __m256i row = _mm256_shuffle_epi8(rows, highHalves(bytes));
      const __m256i column = _mm256_shuffle_epi8(columns, _mm256_and_si256(bytes, _mm256_set1_epi8(0x0F)));
      return _mm256_cmpeq_epi8(_mm256_and_si256(row, column), _mm256_setzero_si256());
    };
    return ~bits(none(low_), none(high_));
  }

  __attribute__((target("avx2"))) void pass() {
    judged_ = _mm256_or_si256(judged_, _mm256_or_si256(unicode::blocks::wideFaults(low_, previous_, constants_),
                                                       unicode::blocks::wideFaults(high_, low_, constants_)));
    previous_ = high_;
  }

  __attribute__((target("avx2"))) bool wellFormed(std::string_view, std::uint64_t through) const {
    if (_mm256_testz_si256(judged_, judged_) == 0) return false;
    const __m256i zero = _mm256_setzero_si256();
    const std::uint64_t faults =
        ~bits(_mm256_cmpeq_epi8(unicode::blocks::wideFaults(low_, previous_, constants_), zero),
              _mm256_cmpeq_epi8(unicode::blocks::wideFaults(high_, low_, constants_), zero));
    return (faults & through) == 0;
  }

 private:
  // The quotes and control bytes: flipping bit 1 takes the quote (0x22) to
  // 0x20 and the controls among themselves, so that one comparison finds all.
  __attribute__((target("avx2"))) static __m256i stops(__m256i bytes) {
    const __m256i flipped = _mm256_xor_si256(bytes, _mm256_set1_epi8(0x02));
    return _mm256_cmpeq_epi8(_mm256_min_epu8(flipped, _mm256_set1_epi8(0x20)), flipped);
  }
  __attribute__((target("avx2"))) static __m256i highHalves(__m256i bytes) {
    return _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x0F));
  }
  // One bit per byte of the block from the marks of its two halves.
  __attribute__((target("avx2"))) static std::uint64_t bits(__m256i low, __m256i high) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(low))) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high))) << 32;
  }

  __m256i low_;
  __m256i high_;
  // The block before, whose last bytes may begin a sequence.
  __m256i previous_;
  // The faults of the blocks the string has passed through.
  __m256i judged_;
  const unicode::blocks::WideConstants constants_;
};

#endif

}  // namespace pendrel::stringBlocks
