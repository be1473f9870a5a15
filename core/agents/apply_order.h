// ApplyOrder: the order in which an import applies its listed files, interleaving sources that share no entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pendrel::Sync {

// One source's files as listed: where they start among all listed files,
// the cost of reading each (0 for one that is not read), and the prefix of
// every entry id its files touch (empty when nothing says so).
struct ListedRun {
  std::size_t first = 0;
  std::vector<std::uint64_t> costs;
  std::string idPrefix;
};

// Every listed file once, in the order to apply them. Runs that follow each
// other and touch disjoint ids (each has a prefix, and none starts another's)
// are merged, each kept in its own order, so that they are passed at the same
// pace by cost: a file comes at the share of its run's cost that ends with it,
// ties going to the earlier run. Such runs change nothing in common, so any
// merge stores what the listing order stores; an even one keeps the writer's
// pace even where one source gives many rows per byte read and another few.
// Other runs keep their place and their order.
std::vector<std::size_t> applyOrder(const std::vector<ListedRun>& runs);

}  // namespace pendrel::Sync
