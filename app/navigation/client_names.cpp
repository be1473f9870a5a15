// The client names of a snapshot, sorted as the sidebar and the Clients page list them.
#include "app/navigation/client_names.h"

#include <algorithm>

#include "app/model/core/snapshot.h"
#include "core/platform/collation.h"

namespace pendrel {

std::vector<std::string> clientNames(const Snapshot& snapshot) {
  // Case ignored, accents and other marks still count.
  static const unicode::Collator byName(unicode::Collator::Strength::secondary);

  std::vector<std::string> names = snapshot.clients;
  for (const Project& project : snapshot.projects) {
    if (project.client) names.push_back(*project.client);
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return byName.compare(a, b) < 0; });
  return names;
}

}  // namespace pendrel
