// Span arithmetic of billing: union, length, gap grouping and clipping of [start, end) millisecond spans.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pendrel::Billing {

// [start, end) in Unix milliseconds; empty when start >= end.
struct Span {
  std::int64_t start = 0;
  std::int64_t end = 0;

  friend bool operator==(const Span&, const Span&) = default;
};

// Sorted, disjoint spans covering the same time; empty spans are dropped and
// spans that touch merge. (The C++ keyword takes the plain name.)
std::vector<Span> unionOf(std::vector<Span> spans);
// The summed length of the spans.
std::int64_t length(const std::vector<Span>& spans);
// length(unionOf(spans)) without a copy: the spans are sorted in place.
std::int64_t unionLength(std::span<Span> spans);
// The union with every gap of at most `gap` milliseconds closed: a gap equal
// to the limit joins.
std::vector<Span> grouped(std::vector<Span> spans, std::int64_t gap);
// The spans that overlap [start, end), cut to it, in their order; a span
// that only touches the window is dropped.
std::vector<Span> clip(const std::vector<Span>& spans, std::int64_t start, std::int64_t end);

}  // namespace pendrel::Billing
