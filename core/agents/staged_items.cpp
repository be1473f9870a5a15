// StagedItems: each item a row of the spill's table in the order it came, read back in chunks.
#include "core/agents/staged_items.h"

#include <string>
#include <utility>

namespace pendrel::Sync {
namespace {

// What a staged row holds: an entry (its packed row, and the id it takes a
// project from), a removal (the id) or rate limits (their place in memory).
enum Kind : std::int64_t { entryKind = 0, removeKind = 1, limitsKind = 2 };

}  // namespace

StagedItems::StagedItems(std::size_t chunk) : chunk_(chunk) {}

void StagedItems::add(const ImportItem& item) {
  if (!made_) {
    spill_.db().script("CREATE TABLE staged (kind INTEGER NOT NULL, value BLOB, inherit TEXT)");
    made_ = true;
  }
  PreparedStatement& insert = spill_.statement("INSERT INTO staged (kind, value, inherit) VALUES (?, ?, ?)");
  std::string place;
  if (const auto* entry = std::get_if<ImportItem::Entry>(&item.value)) {
    insert.bind(1, SQLValue(std::int64_t{entryKind}));
    insert.bindBlob(2, entry->row.bytes());
    if (entry->inherit) insert.bindText(3, *entry->inherit);
    else insert.bind(3, SQLValue());
  } else if (const auto* removal = std::get_if<ImportItem::Remove>(&item.value)) {
    insert.bind(1, SQLValue(std::int64_t{removeKind}));
    insert.bindBlob(2, removal->id);
    insert.bind(3, SQLValue());
  } else {
    place = std::to_string(limits_.size());
    limits_.push_back(std::get<ImportItem::Limits>(item.value));
    insert.bind(1, SQLValue(std::int64_t{limitsKind}));
    insert.bindBlob(2, place);
    insert.bind(3, SQLValue());
  }
  insert.run();
}

const ImportItem* StagedItems::next() {
  if (at_ == read_.size()) readChunk();
  return at_ < read_.size() ? &read_[at_++] : nullptr;
}

void StagedItems::readChunk() {
  read_.clear();
  at_ = 0;
  if (!made_) return;
  PreparedStatement& select =
      spill_.statement("SELECT rowid, kind, value, inherit FROM staged WHERE rowid > ? ORDER BY rowid LIMIT ?");
  select.bind(1, SQLValue(lastRow_));
  select.bind(2, SQLValue(static_cast<std::int64_t>(chunk_)));
  select.run([&](const SQLCursor& row) {
    lastRow_ = *row.intValue(0);
    const std::string_view value = row.blob(2).value_or(std::string_view());
    switch (*row.intValue(1)) {
      case entryKind: {
        std::optional<std::string> inherit;
        if (const auto id = row.text(3)) inherit = std::string(*id);
        read_.push_back(ImportItem::entry(ImportRow::fromBytes(value), std::move(inherit)));
        break;
      }
      case removeKind: read_.push_back(ImportItem::remove(std::string(value))); break;
      default: read_.push_back({std::move(limits_.at(std::stoul(std::string(value))))}); break;
    }
  });
}

}  // namespace pendrel::Sync
