// Group assignment: the five-field key of a group of agent entries, and moving such a group to a project.
#pragma once

#include <optional>
#include <string>

#include "core/engine/base/json.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/entry.h"

namespace pendrel::Desktop {

// The group an entry belongs to on the dashboard. Fields compare as stored
// bytes (no Unicode normalisation); an absent field equals only an absent one,
// never an empty text.
struct GroupKey {
  std::optional<std::string> provider;
  std::optional<std::string> folder;
  std::optional<std::string> branch;
  std::optional<std::string> project;
  std::optional<std::string> task;

  // The key of an entry, its fields as stored.
  static GroupKey of(const Entry& entry);
  // The exact comparison that assignment uses: byte for byte on every field.
  bool matches(const GroupKey& other) const { return *this == other; }

  friend bool operator==(const GroupKey&, const GroupKey&) = default;
};

// Writes `target` into every entry of the days [start, end) whose key is the
// given group, and with saveFolder maps a non-empty folder to the target.
// Returns {"assigned": the number of matching entries}. Throws notFound
// "Unknown project: <target>", the range errors of the entry scope, and
// conflict "This activity changed since it was loaded. Reload and try again."
// when nothing matches (the caller's view is older than the ledger). Runs on
// the caller's transaction, so a later failure undoes the earlier updates.
JSON assignGroup(Database& db, const std::string& target, const GroupKey& group, const std::string& start,
                 const std::string& end, bool saveFolder);

}  // namespace pendrel::Desktop
