// Flow arrangement: children placed left to right in lines, a new line when the next one does not fit.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace pendrel {

struct FlowSize {
  double width = 0;
  double height = 0;
};

// One line of a flow: the children it holds, in order, the sum of their
// widths and the gaps between them, and the height of the tallest.
struct FlowRow {
  std::vector<std::size_t> indices;
  double width = 0;
  double height = 0;
};

struct FlowPlace {
  double x = 0;
  double y = 0;
};

// Splits children of the given ideal sizes into lines no wider than
// `width` (unlimited when absent). A child starts a new line only when the
// line already holds one and line + spacing + child is wider than `width`,
// so equality still fits; a child wider than `width` gets a line of its own
// and is never shrunk. There is always at least one line.
std::vector<FlowRow> arrangeFlow(const std::vector<FlowSize>& sizes, std::optional<double> width, double spacing);

// The size the lines take: the proposed width when there is one, else the
// widest line's, and the lines' heights with `lineSpacing` between them.
FlowSize flowExtent(const std::vector<FlowRow>& rows, std::optional<double> width, double lineSpacing);

// The top-left corner of each child (by index) laid out from (0, 0): lines
// stacked with `lineSpacing`, children `spacing` apart, each centred
// vertically in its line. `sizes` are the children's ideal sizes measured
// anew for placing.
std::vector<FlowPlace> placeFlow(const std::vector<FlowRow>& rows, const std::vector<FlowSize>& sizes, double spacing,
                                 double lineSpacing);

}  // namespace pendrel
