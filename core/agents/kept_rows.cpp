// KeptRows: the values in memory, moved to the spill database past the bound.
#include "core/agents/kept_rows.h"

namespace pendrel::AgentLogs {
namespace {

// What a value costs beside its bytes and its id's: the map entry, the list places.
constexpr std::size_t entryBytes = 128;

}  // namespace

KeptRows::KeptRows(SpillDatabase& spill, std::size_t heldBytes, std::string table)
    : spill_(spill),
      bound_(heldBytes),
      table_(std::move(table)),
      insert_("INSERT INTO " + table_ + " VALUES (?, ?) ON CONFLICT (id) DO NOTHING"),
      update_("UPDATE " + table_ + " SET value = ? WHERE id = ?") {}

void KeptRows::put(std::string_view id, std::string_view value) {
  if (spilled_) {
    if (putSpilled(id, value)) ++count_;
    return;
  }
  const auto [found, added] = places_.try_emplace(std::string(id), values_.size());
  heldBytes_ += value.size();
  if (added) {
    ++count_;
    heldBytes_ += id.size() + entryBytes;
    ids_.push_back(&found->first);
    values_.emplace_back(value);
  } else {
    heldBytes_ -= values_[found->second].size();
    values_[found->second] = value;
  }
  if (heldBytes_ > bound_) spillHeld();
}

void KeptRows::clear() {
  if (count_ == 0) return;
  if (spilled_) spill_.db().script("DELETE FROM " + table_);
  forgetHeld();
  count_ = 0;
}

void KeptRows::spillHeld() {
  spill_.db().script("CREATE TABLE " + table_ + " (id BLOB PRIMARY KEY, value BLOB)");
  spilled_ = true;
  for (std::size_t i = 0; i < values_.size(); ++i) putSpilled(*ids_[i], values_[i]);
  forgetHeld();
}

void KeptRows::forgetHeld() {
  values_ = {};
  ids_ = {};
  places_ = {};
  heldBytes_ = 0;
}

bool KeptRows::putSpilled(std::string_view id, std::string_view value) {
  // A value that replaces another keeps its row, and with it its first place.
  PreparedStatement& insert = spill_.statement(insert_);
  insert.bindBlob(1, id);
  insert.bindBlob(2, value);
  insert.run();
  if (spill_.db().changes() != 0) return true;
  PreparedStatement& update = spill_.statement(update_);
  update.bindBlob(1, value);
  update.bindBlob(2, id);
  update.run();
  return false;
}

void KeptRows::forEach(const std::function<void(std::string_view id, std::string_view value)>& visit) {
  if (!spilled_) {
    for (std::size_t i = 0; i < values_.size(); ++i) visit(*ids_[i], values_[i]);
    return;
  }
  spill_.statement("SELECT id, value FROM " + table_ + " ORDER BY rowid").run([&](const SQLCursor& row) {
    // An empty value may come back as null.
    visit(row.blob(0).value_or(std::string_view()), row.blob(1).value_or(std::string_view()));
  });
}

}  // namespace pendrel::AgentLogs
