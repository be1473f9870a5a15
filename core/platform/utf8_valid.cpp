// unicode::isValidUTF8: thirty-two or sixteen bytes at a time where the processor can shuffle bytes, a scalar at a time elsewhere.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/platform/processor.h"
#include "core/platform/unicode.h"
#include "core/platform/utf8_blocks.h"

namespace pendrel::unicode {
namespace {

bool validScalars(const unsigned char* p, const unsigned char* end) {
  while (p < end) {
    char32_t scalar;
    const std::size_t length = decodeWellFormed(p, end, scalar);
    if (length == 0) return false;
    p += length;
  }
  return true;
}

#if defined(__x86_64__)

__attribute__((target("ssse3"))) bool validBlocks(const unsigned char* p, const unsigned char* end) {
  __m128i previous = _mm_setzero_si128();
  __m128i faults = _mm_setzero_si128();
  // Every block goes through the look-ups, ASCII or not: text that mixes
  // the two makes a test for ASCII blocks a branch mispredicted at random.
  const auto take = [&](__m128i input) __attribute__((target("ssse3"))) {
    faults = _mm_or_si128(faults, blocks::faults(input, previous));
    previous = input;
  };
  for (; end - p >= 16; p += 16) take(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  // The rest padded with zeros, at least one: a sequence cut off by the end
  // meets an ASCII byte there and is judged short.
  alignas(16) unsigned char last[16] = {};
  std::memcpy(last, p, static_cast<std::size_t>(end - p));
  take(_mm_load_si128(reinterpret_cast<const __m128i*>(last)));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(faults, _mm_setzero_si128())) == 0xFFFF;
}

__attribute__((target("avx2"))) bool wideValidBlocks(const unsigned char* p, const unsigned char* end) {
  __m256i previous = _mm256_setzero_si256();
  __m256i faults = _mm256_setzero_si256();
  const blocks::WideConstants constants = blocks::WideConstants::make();
  const auto take = [&](__m256i input) __attribute__((target("avx2"))) {
    faults = _mm256_or_si256(faults, blocks::wideFaults(input, previous, constants));
    previous = input;
  };
  // Sixty-four ASCII bytes need no look-ups, only the check that no
  // sequence the bytes before began is cut short by them. Runs of that
  // length are the bulk of a log's text, so the branch is seldom mispredicted.
  for (; end - p >= 64; p += 64) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    if (_mm256_movemask_epi8(_mm256_or_si256(low, high)) == 0) {
      faults = _mm256_or_si256(faults, blocks::wideOpenFaults(previous));
      previous = high;
      continue;
    }
    take(low);
    take(high);
  }
  for (; end - p >= 32; p += 32) take(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
  alignas(32) unsigned char last[32] = {};
  std::memcpy(last, p, static_cast<std::size_t>(end - p));
  take(_mm256_load_si256(reinterpret_cast<const __m256i*>(last)));
  return _mm256_testz_si256(faults, faults) != 0;
}

#endif

}  // namespace

bool isValidUTF8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
#if defined(__x86_64__)
  static const int shuffles = Processor::hasAVX2() ? 32 : Processor::hasSSSE3() ? 16 : 0;
  if (shuffles == 32) return wideValidBlocks(p, p + bytes.size());
  if (shuffles == 16) return validBlocks(p, p + bytes.size());
#endif
  return validScalars(p, p + bytes.size());
}

}  // namespace pendrel::unicode
