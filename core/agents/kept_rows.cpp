// KeptRows: the rows in memory, moved to the spill database past the bound.
#include "core/agents/kept_rows.h"

namespace pendrel::AgentLogs {
namespace {

// What a row costs beside its bytes and its id's: the map entry, the list places.
constexpr std::size_t entryBytes = 128;

}  // namespace

KeptRows::KeptRows(SpillDatabase& spill, std::size_t heldBytes) : spill_(spill), bound_(heldBytes) {}

void KeptRows::put(std::string_view id, ImportRow row) {
  if (spilled_) {
    putSpilled(id, row);
    return;
  }
  const auto [found, added] = places_.try_emplace(std::string(id), rows_.size());
  heldBytes_ += row.bytes().size();
  if (added) {
    heldBytes_ += id.size() + entryBytes;
    ids_.push_back(&found->first);
    rows_.push_back(std::move(row));
  } else {
    heldBytes_ -= rows_[found->second].bytes().size();
    rows_[found->second] = std::move(row);
  }
  if (heldBytes_ > bound_) spillHeld();
}

void KeptRows::spillHeld() {
  spill_.db().script("CREATE TABLE kept_rows (id BLOB PRIMARY KEY, row BLOB)");
  spilled_ = true;
  for (std::size_t i = 0; i < rows_.size(); ++i) putSpilled(*ids_[i], rows_[i]);
  rows_ = {};
  ids_ = {};
  places_ = {};
  heldBytes_ = 0;
}

void KeptRows::putSpilled(std::string_view id, const ImportRow& row) {
  // The row keeps its first place: an update leaves its rowid.
  PreparedStatement& put =
      spill_.statement("INSERT INTO kept_rows VALUES (?, ?) ON CONFLICT (id) DO UPDATE SET row = excluded.row");
  put.bindBlob(1, id);
  put.bindBlob(2, row.bytes());
  put.run();
}

void KeptRows::forEach(const std::function<void(ImportRow&&)>& visit) {
  if (!spilled_) {
    for (ImportRow& row : rows_) visit(std::move(row));
    return;
  }
  spill_.statement("SELECT row FROM kept_rows ORDER BY rowid").run([&](const SQLCursor& row) {
    visit(ImportRow::fromBytes(*row.blob(0)));
  });
}

}  // namespace pendrel::AgentLogs
