// Span arithmetic of billing: union, length, gap grouping and clipping.
#include "core/billing/spans.h"
#include "core/engine/base/checked.h"

#include <algorithm>

namespace pendrel::Billing {

namespace {

void sortSpans(std::span<Span> spans) {
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.start != b.start ? a.start < b.start : a.end < b.end; });
}

}  // namespace

std::vector<Span> unionOf(std::vector<Span> spans) {
  sortSpans(spans);
  std::vector<Span> merged;
  for (const Span& span : spans) {
    if (span.start >= span.end) continue;
    if (!merged.empty() && merged.back().end >= span.start) {
      merged.back().end = std::max(merged.back().end, span.end);
    } else {
      merged.push_back(span);
    }
  }
  return merged;
}

std::int64_t length(const std::vector<Span>& spans) {
  std::int64_t total = 0;
  for (const Span& span : spans) total = Checked::add(total, span.end - span.start);
  return total;
}

std::int64_t unionLength(std::span<Span> spans) {
  sortSpans(spans);
  std::int64_t total = 0;
  bool open = false;
  Span current;
  for (const Span& span : spans) {
    if (span.start >= span.end) continue;
    if (open && current.end >= span.start) {
      current.end = std::max(current.end, span.end);
      continue;
    }
    if (open) total = Checked::add(total, current.end - current.start);
    current = span;
    open = true;
  }
  return open ? Checked::add(total, current.end - current.start) : total;
}

std::vector<Span> grouped(std::vector<Span> spans, std::int64_t gap) {
  std::vector<Span> groups;
  for (const Span& span : unionOf(std::move(spans))) {
    if (!groups.empty() && span.start - groups.back().end <= gap) {
      groups.back().end = span.end;
    } else {
      groups.push_back(span);
    }
  }
  return groups;
}

std::vector<Span> clip(const std::vector<Span>& spans, std::int64_t start, std::int64_t end) {
  std::vector<Span> kept;
  for (const Span& span : spans) {
    if (span.start < end && span.end > start) kept.push_back({std::max(span.start, start), std::min(span.end, end)});
  }
  return kept;
}

}  // namespace pendrel::Billing
