// Sync: the item store's rows, read by one insert, with removals and rate limits applied as it reaches them.
#include "core/agents/sync_store.h"

#include <optional>
#include <string>
#include <utility>

#include "core/agents/import_row.h"
#include "core/agents/sync.h"
#include "core/engine/ledger/row_feed.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/store.h"

namespace pendrel::Sync {
namespace {

constexpr std::size_t projectColumn = entryColumn("project");
// The table the insert reads the entries from.
constexpr const char* rowsTable = "pendrel_import_rows";

// Every entries column read from the rows: the same insert as a single
// row's, with the same conflict rule.
std::string insertFromRows() {
  std::string columns;
  for (std::string_view column : Schema::entryFields) columns += (columns.empty() ? "" : ", ") + std::string(column);
  const std::string single = Store::insertEntrySQL(true);
  const std::string conflict = single.substr(single.find(" ON CONFLICT"));
  // "WHERE true" keeps the parser from reading ON CONFLICT as a join's.
  return "INSERT INTO entries (" + columns + ") SELECT " + columns + " FROM " + rowsTable + "(?) WHERE true" + conflict;
}

Database& withRowsTable(Database& db) {
  RowFeed::install(db, rowsTable, {Schema::entryFields.begin(), Schema::entryFields.end()});
  return db;
}

}  // namespace

// The entries among the items, each as the insert reads it. A removal or a
// rate limit runs on the connection when the insert reaches it, between the
// rows before it and those after, as it would between single inserts.
class ItemStore::Rows : public RowSource {
 public:
  Rows(const std::function<const ImportItem*()>& next, Database& db, PreparedStatement& inheritedProject,
       PreparedStatement& remove)
      : next_(next), db_(db), inheritedProject_(inheritedProject), remove_(remove) {}

  bool next() override {
    while (const ImportItem* item = next_()) {
      if (const auto* entry = std::get_if<ImportItem::Entry>(&item->value)) {
        entry->row.cells(cells_);
        if (entry->inherit) inherit(*entry->inherit);
        return true;
      }
      if (const auto* removal = std::get_if<ImportItem::Remove>(&item->value)) {
        remove_.bindText(1, removal->id);
        remove_.run();
      } else {
        const auto& limits = std::get<ImportItem::Limits>(item->value);
        rememberLimits(db_, limits.provider, limits.document);
      }
    }
    return false;
  }

  const SQLValueView& cell(std::size_t column) const override { return cells_[column]; }

 private:
  void inherit(const std::string& id) {
    inheritedProject_.bindText(1, id);
    std::optional<std::string> project;
    inheritedProject_.run([&](const SQLCursor& row) { project = row.value(0).stringValue(); });
    if (!project || project->empty()) return;
    project_ = std::move(*project);
    cells_[projectColumn] = SQLValueView{SQLValue::Kind::text, 0, 0, project_};
  }

  const std::function<const ImportItem*()>& next_;
  Database& db_;
  PreparedStatement& inheritedProject_;
  PreparedStatement& remove_;
  ImportRow::Cells cells_;
  std::string project_;
};

ItemStore::ItemStore(Database& db)
    : db_(db),
      insert_(withRowsTable(db), insertFromRows()),
      inheritedProject_(db, "SELECT project FROM entries WHERE id = ?"),
      remove_(db, "DELETE FROM entries WHERE id = ?") {}

void ItemStore::store(const std::function<const ImportItem*()>& next) {
  // Under the connection's lock, held once, the statement's calls take no lock of their own.
  const ConnectionHold hold(db_);
  Rows rows(next, db_, inheritedProject_, remove_);
  RowFeed::run(insert_, 1, rows);
}

}  // namespace pendrel::Sync
