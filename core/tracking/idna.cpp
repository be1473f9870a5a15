// Punycode encoding of single labels and the per-label conversion of host names.
#include "core/tracking/idna.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ranges>
#include <vector>

#include "core/platform/unicode.h"

namespace pendrel::IDNA {
namespace {

constexpr std::int64_t base = 36;
constexpr std::int64_t tmin = 1;
constexpr std::int64_t tmax = 26;
constexpr std::int64_t skew = 38;
constexpr std::int64_t damp = 700;
constexpr std::int64_t initialBias = 72;
constexpr std::int64_t initialN = 128;
constexpr std::size_t maxLabelBytes = 63;

char digit(std::int64_t value) {
  return static_cast<char>(value < 26 ? 'a' + value : '0' + (value - 26));
}

std::int64_t adapt(std::int64_t delta, std::int64_t points, bool first) {
  delta = first ? delta / damp : delta / 2;
  delta += delta / points;
  std::int64_t k = 0;
  while (delta > ((base - tmin) * tmax) / 2) {
    delta /= base - tmin;
    k += base;
  }
  return k + (base - tmin + 1) * delta / (delta + skew);
}

std::vector<std::int64_t> scalars(std::string_view text) {
  std::vector<std::int64_t> out;
  for (std::size_t i = 0; i < text.size();) out.push_back(unicode::nextScalar(text, i));
  return out;
}

bool hasNonASCII(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
}

}  // namespace

std::optional<std::string> punycode(std::string_view label) {
  const std::vector<std::int64_t> input = scalars(label);
  std::string output;
  for (std::int64_t c : input) {
    if (c < initialN) output.push_back(static_cast<char>(c));
  }
  const auto basicCount = static_cast<std::int64_t>(output.size());
  if (basicCount > 0) output.push_back('-');

  std::int64_t n = initialN;
  std::int64_t delta = 0;
  std::int64_t bias = initialBias;
  std::int64_t handled = basicCount;
  const auto total = static_cast<std::int64_t>(input.size());
  while (handled < total) {
    std::int64_t m = std::numeric_limits<std::int64_t>::max();
    for (std::int64_t c : input) {
      if (c >= n && c < m) m = c;
    }
    std::int64_t step = 0;
    if (__builtin_mul_overflow(m - n, handled + 1, &step) || __builtin_add_overflow(delta, step, &delta)) {
      return std::nullopt;
    }
    n = m;
    for (std::int64_t c : input) {
      if (c < n && __builtin_add_overflow(delta, 1, &delta)) return std::nullopt;
      if (c != n) continue;
      std::int64_t q = delta;
      for (std::int64_t k = base;; k += base) {
        const std::int64_t t = k <= bias ? tmin : k >= bias + tmax ? tmax : k - bias;
        if (q < t) break;
        output.push_back(digit(t + (q - t) % (base - t)));
        q = (q - t) / (base - t);
      }
      output.push_back(digit(q));
      bias = adapt(delta, handled + 1, handled == basicCount);
      delta = 0;
      ++handled;
    }
    ++delta;
    ++n;
  }
  return output;
}

std::optional<std::string> toASCII(std::string_view host) {
  std::string result;
  if (host.empty()) return result;
  for (const auto piece : std::views::split(host, '.')) {
    std::string label(piece.begin(), piece.end());
    if (hasNonASCII(label)) {
      const auto encoded =
          punycode(unicode::lowercased(unicode::normalized(label, unicode::NormalForm::nfkc)));
      if (!encoded) return std::nullopt;
      label = "xn--" + *encoded;
    }
    if (label.empty() || label.size() > maxLabelBytes) return std::nullopt;
    if (!result.empty()) result += '.';
    result += label;
  }
  return result;
}

}  // namespace pendrel::IDNA
