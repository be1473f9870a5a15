// Splitting children into lines and placing them.
#include "app/ui/kit/core/flow_arrangement.h"

#include <algorithm>

namespace pendrel {

std::vector<FlowRow> arrangeFlow(const std::vector<FlowSize>& sizes, std::optional<double> width, double spacing) {
  std::vector<FlowRow> rows(1);
  for (std::size_t index = 0; index < sizes.size(); ++index) {
    const FlowSize size = sizes[index];
    if (!rows.back().indices.empty() && width && rows.back().width + spacing + size.width > *width) rows.emplace_back();
    FlowRow& row = rows.back();
    row.width += row.indices.empty() ? size.width : spacing + size.width;
    row.height = std::max(row.height, size.height);
    row.indices.push_back(index);
  }
  return rows;
}

FlowSize flowExtent(const std::vector<FlowRow>& rows, std::optional<double> width, double lineSpacing) {
  FlowSize extent;
  for (const FlowRow& row : rows) {
    extent.height += row.height;
    extent.width = std::max(extent.width, row.width);
  }
  if (!rows.empty()) extent.height += lineSpacing * double(rows.size() - 1);
  if (width) extent.width = *width;
  return extent;
}

std::vector<FlowPlace> placeFlow(const std::vector<FlowRow>& rows, const std::vector<FlowSize>& sizes, double spacing,
                                 double lineSpacing) {
  std::vector<FlowPlace> places(sizes.size());
  double y = 0;
  for (const FlowRow& row : rows) {
    double x = 0;
    for (std::size_t index : row.indices) {
      places[index] = {x, y + (row.height - sizes[index].height) / 2};
      x += sizes[index].width + spacing;
    }
    y += row.height + lineSpacing;
  }
  return places;
}

}  // namespace pendrel
