// UTF-8 judged sixteen or thirty-two bytes at a time, for isValidUTF8 and for scans that pass over the bytes anyway.
#pragma once

#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>

namespace pendrel::unicode::blocks {

// Each byte is judged together with the byte before it by three table
// look-ups, after Keiser and Lemire, "Validating UTF-8 in less than one
// instruction per byte" (2021): a pair is wrong when all three look-ups share
// a bit. The bits name what is wrong:
inline constexpr std::uint8_t tooShort = 1 << 0;      // a lead byte without its continuation
inline constexpr std::uint8_t tooLong = 1 << 1;       // a continuation after an ASCII byte
inline constexpr std::uint8_t overlong3 = 1 << 2;     // E0 80..9F
inline constexpr std::uint8_t tooLarge = 1 << 3;      // F4 90..BF, F5..FF
inline constexpr std::uint8_t surrogate = 1 << 4;     // ED A0..BF
inline constexpr std::uint8_t overlong2 = 1 << 5;     // C0 or C1 and a continuation
inline constexpr std::uint8_t tooLarge1000 = 1 << 6;  // F5..FF 80..8F
inline constexpr std::uint8_t overlong4 = 1 << 6;     // F0 80..8F
// Two continuations in a row: wrong unless a three- or four-byte lead is two
// or three bytes back, which the last step checks.
inline constexpr std::uint8_t twoContinuations = 1 << 7;
// The faults whose bytes the low half of the first byte does not tell apart.
inline constexpr std::uint8_t carry = tooShort | tooLong | twoContinuations;

// The look-up tables: by the first byte's high and low half, and by the second byte's high half.
alignas(16) inline constexpr std::uint8_t firstHighs[16] = {
    tooLong, tooLong, tooLong, tooLong, tooLong, tooLong, tooLong, tooLong, twoContinuations, twoContinuations,
    twoContinuations, twoContinuations, tooShort | overlong2, tooShort, tooShort | overlong3 | surrogate,
    tooShort | tooLarge | tooLarge1000 | overlong4};
alignas(16) inline constexpr std::uint8_t firstLows[16] = {
    carry | overlong3 | overlong2 | overlong4, carry | overlong2, carry, carry, carry | tooLarge,
    carry | tooLarge | tooLarge1000, carry | tooLarge | tooLarge1000, carry | tooLarge | tooLarge1000,
    carry | tooLarge | tooLarge1000, carry | tooLarge | tooLarge1000, carry | tooLarge | tooLarge1000,
    carry | tooLarge | tooLarge1000, carry | tooLarge | tooLarge1000, carry | tooLarge | tooLarge1000 | surrogate,
    carry | tooLarge | tooLarge1000, carry | tooLarge | tooLarge1000};
alignas(16) inline constexpr std::uint8_t secondHighs[16] = {
    tooShort, tooShort, tooShort, tooShort, tooShort, tooShort, tooShort, tooShort,
    tooLong | overlong2 | twoContinuations | overlong3 | tooLarge1000 | overlong4,
    tooLong | overlong2 | twoContinuations | overlong3 | tooLarge,
    tooLong | overlong2 | twoContinuations | surrogate | tooLarge,
    tooLong | overlong2 | twoContinuations | surrogate | tooLarge, tooShort, tooShort, tooShort, tooShort};

__attribute__((target("ssse3"))) inline __m128i table(const std::uint8_t (&entries)[16]) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(entries));
}

// One block's faults given the block before it: a byte that is not zero
// marks a fault ending at that byte. An ASCII byte after a cut-off sequence
// is marked, so the faults up to the ASCII byte that ends a text judge the
// text alone.
__attribute__((target("ssse3"))) inline __m128i faults(__m128i input, __m128i previous) {
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i before1 = _mm_alignr_epi8(input, previous, 15);
  const __m128i firstHigh = _mm_shuffle_epi8(table(firstHighs), _mm_and_si128(_mm_srli_epi16(before1, 4), nibble));
  const __m128i firstLow = _mm_shuffle_epi8(table(firstLows), _mm_and_si128(before1, nibble));
  const __m128i secondHigh = _mm_shuffle_epi8(table(secondHighs), _mm_and_si128(_mm_srli_epi16(input, 4), nibble));
  const __m128i special = _mm_and_si128(_mm_and_si128(firstHigh, firstLow), secondHigh);
  // Where a third or fourth byte is due, the top bit: a lead of E0 and up two
  // bytes back, or of F0 and up three bytes back.
  const __m128i third = _mm_subs_epu8(_mm_alignr_epi8(input, previous, 14), _mm_set1_epi8(0xE0 - 0x80));
  const __m128i fourth = _mm_subs_epu8(_mm_alignr_epi8(input, previous, 13), _mm_set1_epi8(0xF0 - 0x80));
  const __m128i due = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
  return _mm_xor_si128(due, special);
}

// The vectors wideFaults works with, made once before a loop of blocks.
// Made at each use, a vector of one repeated byte costs three instructions
// (GCC builds it from a general register) and a table two; a loop short of
// registers would rebuild them for every block. Made here, they stay in
// registers or are read from the stack by the instructions that use them.
struct WideConstants {
  __m256i firstHighTable;
  __m256i firstLowTable;
  __m256i secondHighTable;
  __m256i nibble;
  // Above these, a byte two or three back is a lead of three or four bytes.
  __m256i thirdLeads;
  __m256i fourthLeads;
  __m256i top;

  __attribute__((target("avx2"))) static WideConstants make() {
    WideConstants made{table(firstHighs), table(firstLows), table(secondHighs), _mm256_set1_epi8(0x0F),
                       _mm256_set1_epi8(0xE0 - 0x80), _mm256_set1_epi8(0xF0 - 0x80),
                       _mm256_set1_epi8(static_cast<char>(0x80))};
    // Opaque to the compiler, so that it cannot fold them back into constants made at each use.
    asm("" : "+x"(made.firstHighTable), "+x"(made.firstLowTable), "+x"(made.secondHighTable), "+x"(made.nibble));
    asm("" : "+x"(made.thirdLeads), "+x"(made.fourthLeads), "+x"(made.top));
    return made;
  }

 private:
  __attribute__((target("avx2"))) static __m256i table(const std::uint8_t (&entries)[16]) {
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(entries)));
  }
};

// The same for 32 bytes: each half of the registers shifts in the bytes
// before it from the half below, or from the block before.
__attribute__((target("avx2"))) inline __m256i wideFaults(__m256i input, __m256i previous, const WideConstants& k) {
  const __m256i below = _mm256_permute2x128_si256(previous, input, 0x21);
  const __m256i before1 = _mm256_alignr_epi8(input, below, 15);
  const __m256i firstHigh =
      _mm256_shuffle_epi8(k.firstHighTable, _mm256_and_si256(_mm256_srli_epi16(before1, 4), k.nibble));
  const __m256i firstLow = _mm256_shuffle_epi8(k.firstLowTable, _mm256_and_si256(before1, k.nibble));
  const __m256i secondHigh =
      _mm256_shuffle_epi8(k.secondHighTable, _mm256_and_si256(_mm256_srli_epi16(input, 4), k.nibble));
  const __m256i special = _mm256_and_si256(_mm256_and_si256(firstHigh, firstLow), secondHigh);
  const __m256i third = _mm256_subs_epu8(_mm256_alignr_epi8(input, below, 14), k.thirdLeads);
  const __m256i fourth = _mm256_subs_epu8(_mm256_alignr_epi8(input, below, 13), k.fourthLeads);
  const __m256i due = _mm256_and_si256(_mm256_or_si256(third, fourth), k.top);
  return _mm256_xor_si256(due, special);
}

// The faults of ASCII bytes after a block: not zero when that block ends
// inside a sequence, which the first ASCII byte then cuts short. No look-ups
// are needed, only whether a lead stands in the last three bytes.
__attribute__((target("avx2"))) inline __m256i wideOpenFaults(__m256i previous) {
  const __m256i open = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                                        static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
  return _mm256_subs_epu8(previous, open);
}

}  // namespace pendrel::unicode::blocks

#endif
