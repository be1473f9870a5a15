// Group assignment: selecting a group's entries in a range and writing the target project into them.
#include "core/billing/group_assignment.h"

#include <cstdint>
#include <vector>

#include "core/engine/base/error.h"
#include "core/engine/entry_store.h"
#include "core/engine/ledger/store.h"

namespace pendrel::Desktop {

GroupKey GroupKey::of(const Entry& entry) {
  return {entry.provider, entry.folder, entry.branch, entry.project, entry.task};
}

JSON assignGroup(Database& db, const std::string& target, const GroupKey& group, const std::string& start,
                 const std::string& end, bool saveFolder) {
  Store::project(db, target);
  const EntryStore::Scope scope = EntryStore::scope(db, start, end, "week");
  std::vector<const Entry*> selected;
  for (const Entry& entry : scope.entries) {
    if (GroupKey::of(entry).matches(group)) selected.push_back(&entry);
  }
  if (selected.empty()) throw EngineError::conflict("This activity changed since it was loaded. Reload and try again.");
  // Recorded blocks and imported time have no entries row: their update changes nothing.
  for (const Entry* entry : selected) db.execute("UPDATE entries SET project = ? WHERE id = ?", {target, entry->id});
  if (saveFolder && group.folder && !group.folder->empty()) Store::mapFolder(db, target, *group.folder);
  return JSON::object({{"assigned", static_cast<std::int64_t>(selected.size())}});
}

}  // namespace pendrel::Desktop
