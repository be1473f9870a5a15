// ReportBuilder's shown hours: a table's total rounded once and shared out so shown lines add up.
#include <algorithm>
#include <numeric>

#include "app/ui/reports/core/report_builder.h"

namespace pendrel::ReportBuilder {
namespace {

constexpr std::int64_t millisPerHundredth = 36000;
constexpr std::int64_t millisPerMinute = 60000;

std::int64_t rounded(std::int64_t millis, std::int64_t unit) { return (std::max<std::int64_t>(millis, 0) + unit / 2) / unit; }

std::int64_t billedWeight(const std::vector<ReportLine>& lines) {
  std::int64_t sum = 0;
  for (const ReportLine& line : lines) sum += line.billedMillis;
  return sum;
}

}  // namespace

std::int64_t roundedHundredths(std::int64_t millis) { return rounded(millis, millisPerHundredth); }

std::int64_t roundedMinutes(std::int64_t millis) { return rounded(millis, millisPerMinute); }

std::vector<std::int64_t> allocate(std::int64_t total, const std::vector<std::int64_t>& weights) {
  std::vector<std::int64_t> out(weights.size(), 0);
  if (weights.empty()) return out;
  std::int64_t sum = 0;
  for (std::int64_t weight : weights) sum += std::max<std::int64_t>(weight, 0);
  if (sum <= 0) {
    out.front() = total;
    return out;
  }
  std::vector<std::int64_t> remainders(weights.size(), 0);
  std::int64_t left = total;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    const std::int64_t product = std::max<std::int64_t>(weights[i], 0) * total;
    out[i] = product / sum;
    remainders[i] = product - out[i] * sum;
    left -= out[i];
  }
  std::vector<std::size_t> order(weights.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return remainders[a] > remainders[b]; });
  for (std::size_t i = 0; i < order.size() && static_cast<std::int64_t>(i) < left; ++i) ++out[order[i]];
  return out;
}

PyDecimal hoursOfHundredths(std::int64_t hundredths) {
  const bool negative = hundredths < 0;
  const std::uint64_t magnitude =
      negative ? static_cast<std::uint64_t>(-(hundredths + 1)) + 1 : static_cast<std::uint64_t>(hundredths);
  return PyDecimal(negative, BigUInt(magnitude), -2);
}

ReportLine shown(ReportLine line, std::int64_t hundredths, std::int64_t minutes) {
  if (line.hasTime()) {
    line.displayHours = hoursOfHundredths(hundredths);
    line.displayMinutes = minutes;
  } else {
    line.displayHours.reset();
    line.displayMinutes.reset();
  }
  return line;
}

void shareShownHours(ReportSection& section) {
  const std::int64_t hundredths = roundedHundredths(section.total.billedMillis);
  const std::int64_t minutes = roundedMinutes(section.total.billedMillis);
  section.total = shown(std::move(section.total), hundredths, minutes);
  std::vector<std::int64_t> groupWeights;
  for (const ReportGroup& group : section.groups) groupWeights.push_back(billedWeight(group.lines));
  const std::vector<std::int64_t> groupHundredths = allocate(hundredths, groupWeights);
  const std::vector<std::int64_t> groupMinutes = allocate(minutes, groupWeights);
  for (std::size_t g = 0; g < section.groups.size(); ++g) {
    ReportGroup& group = section.groups[g];
    if (group.subtotal) group.subtotal = shown(std::move(*group.subtotal), groupHundredths[g], groupMinutes[g]);
    std::vector<std::int64_t> lineWeights;
    for (const ReportLine& line : group.lines) lineWeights.push_back(line.billedMillis);
    const std::vector<std::int64_t> lineHundredths = allocate(groupHundredths[g], lineWeights);
    const std::vector<std::int64_t> lineMinutes = allocate(groupMinutes[g], lineWeights);
    for (std::size_t l = 0; l < group.lines.size(); ++l) {
      group.lines[l] = shown(std::move(group.lines[l]), lineHundredths[l], lineMinutes[l]);
    }
  }
}

}  // namespace pendrel::ReportBuilder
