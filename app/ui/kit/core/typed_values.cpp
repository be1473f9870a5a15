// Money amounts and trimmed names as every sheet reads them.
#include "app/ui/kit/core/typed_values.h"

#include <algorithm>
#include <cstddef>

namespace pendrel {

namespace {

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The length of the UTF-8 sequence a lead byte opens; 0 for a byte that opens none.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// The code point of the well-formed sequence at `at` and its length, or
// nothing: malformed bytes are never white space, so trimming stops there.
std::optional<std::pair<char32_t, std::size_t>> decodeAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = sequenceLength(lead);
  if (length == 0 || at + length > text.size()) return std::nullopt;
  if (length == 1) return std::pair{char32_t(lead), std::size_t(1)};
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  return std::pair{code, length};
}

}  // namespace

std::optional<std::string> normalizedAmount(std::string_view text) {
  std::string amount = trimmed(text);
  std::replace(amount.begin(), amount.end(), ',', '.');
  std::size_t at = 0;
  while (at < amount.size() && isAsciiDigit(amount[at])) ++at;
  if (at == 0) return std::nullopt;
  if (at < amount.size()) {
    if (amount[at] != '.') return std::nullopt;
    const std::size_t decimals = amount.size() - at - 1;
    if (decimals < 1 || decimals > 2) return std::nullopt;
    if (!std::all_of(amount.begin() + std::ptrdiff_t(at) + 1, amount.end(), isAsciiDigit)) return std::nullopt;
  }
  return amount;
}

std::string trimmed(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const auto decoded = decodeAt(text, start);
    if (!decoded || !isWhiteSpace(decoded->first)) break;
    start += decoded->second;
  }
  std::size_t end = text.size();
  while (end > start) {
    // The sequence that ends at `end` starts after at most three continuation bytes.
    std::size_t lead = end - 1;
    while (lead > start && end - lead < 4 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
    const auto decoded = decodeAt(text, lead);
    if (!decoded || lead + decoded->second != end || !isWhiteSpace(decoded->first)) break;
    end = lead;
  }
  return std::string(text.substr(start, end - start));
}

}  // namespace pendrel
