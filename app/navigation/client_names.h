// clientNames: every client a snapshot knows, from its client list and its projects, in display order.
#pragma once

#include <string>
#include <vector>

namespace pendrel {

struct Snapshot;

// The snapshot's clients and the clients its projects name, each exact name
// once, sorted with case ignored (accents still count); names that differ
// only in case keep no defined order.
std::vector<std::string> clientNames(const Snapshot& snapshot);

}  // namespace pendrel
