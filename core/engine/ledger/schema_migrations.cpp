// Schema migrations: each looks at the file first and changes only what an older ledger lacks.
#include "core/engine/ledger/schema_migrations.h"

#include <set>

#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/settings.h"

namespace pendrel::Schema {
namespace {

// A missing table has no columns.
std::set<std::string> columns(Database& db, std::string_view table) {
  std::set<std::string> names;
  for (const auto& row : db.query("PRAGMA table_info(" + std::string(table) + ")")) {
    if (auto name = row["name"].stringValue()) names.insert(std::move(*name));
  }
  return names;
}

// Adds the column inside an immediate transaction after looking again, so two
// processes opening the same old ledger cannot both add it.
void addColumnOnce(Database& db, std::string_view table, std::string_view column,
                   std::string_view declaration) {
  if (columns(db, table).contains(std::string(column))) return;
  db.transaction(true, [&] {
    if (columns(db, table).contains(std::string(column))) return;
    db.script("ALTER TABLE " + std::string(table) + " ADD COLUMN " + std::string(column) + " " +
              std::string(declaration));
  });
}

// Older focus_rules tables had no 'domain' field or a required project; both need a rebuild.
bool focusRulesNeedRebuild(Database& db) {
  const auto stored = db.first("SELECT sql FROM sqlite_master WHERE name = 'focus_rules'");
  const std::string sql = stored ? (*stored)[0].stringValue().value_or("") : "";
  if (sql.find("'domain'") == std::string::npos) return true;
  for (const auto& row : db.query("PRAGMA table_info(focus_rules)")) {
    if (row["name"].stringValue() == "project") return row["notnull"] == SQLValue(1);
  }
  return false;
}

constexpr std::string_view focusRuleLateColumns[] = {"chrome_profile", "app_id"};

}  // namespace

void migrateFocusRules(Database& db) {
  const auto present = columns(db, "focus_rules");
  if (!focusRulesNeedRebuild(db) && present.contains("chrome_profile") && present.contains("app_id")) return;
  db.transaction(true, [&] {
    const auto existing = columns(db, "focus_rules");
    if (focusRulesNeedRebuild(db)) {
      std::string copied = "id, field, keyword, app_scope, tag, project";
      for (const auto column : focusRuleLateColumns) {
        if (existing.contains(std::string(column))) copied += ", " + std::string(column);
      }
      db.script("ALTER TABLE focus_rules RENAME TO old_focus_rules");
      db.script(focusRules);
      db.script("INSERT INTO focus_rules (" + copied + ") SELECT " + copied + " FROM old_focus_rules");
      db.script("DROP TABLE old_focus_rules");
      return;
    }
    for (const auto column : focusRuleLateColumns) {
      if (!existing.contains(std::string(column))) {
        db.script("ALTER TABLE focus_rules ADD COLUMN " + std::string(column) + " TEXT");
      }
    }
  });
}

void removeDuplicateFocusRules(Database& db) {
  static const std::string fields = "field, keyword, app_scope, tag, project, chrome_profile, app_id";
  if (!db.first("SELECT 1 FROM focus_rules GROUP BY " + fields + " HAVING COUNT(*) > 1 LIMIT 1")) return;
  db.execute("DELETE FROM focus_rules WHERE id NOT IN (SELECT MIN(id) FROM focus_rules GROUP BY " + fields + ")");
}

void migrateEntries(Database& db) {
  const auto missing = [&db] {
    const auto present = columns(db, "entries");
    std::vector<std::pair<std::string_view, std::string_view>> lacking;
    for (const auto& column : entryColumns) {
      if (!present.contains(std::string(column.first))) lacking.push_back(column);
    }
    return lacking;
  };
  if (!missing().empty()) {
    db.transaction(true, [&] {
      for (const auto& [name, declaration] : missing()) {
        db.script("ALTER TABLE entries ADD COLUMN " + std::string(name) + " " + std::string(declaration));
      }
    });
  }
  // Only now can an older entries table take the indexes: they need dedupe_key and replica first.
  db.script("CREATE INDEX IF NOT EXISTS entries_dedupe ON entries(dedupe_key) WHERE dedupe_key IS NOT NULL");
  // Speed only: the replica clean-up after each import ("DELETE FROM entries
  // WHERE replica = 1 AND dedupe_key IS NOT NULL AND EXISTS (...)") visits
  // only replicas, a small part of the entries, instead of every row with a
  // dedupe key.
  db.script(
      "CREATE INDEX IF NOT EXISTS entries_replicas ON entries(dedupe_key) "
      "WHERE replica = 1 AND dedupe_key IS NOT NULL");
}

void migrateSettingsData(Database& db) { addColumnOnce(db, "subscriptions", "provider", "TEXT"); }

void migrateSelfClient(Database& db) {
  if (!db.first("SELECT 1 FROM projects WHERE client IS NULL LIMIT 1")) return;
  db.transaction(true, [&] {
    const std::string client = Store::selfClient(db);
    db.execute("INSERT OR IGNORE INTO clients VALUES (?)", {client});
    db.execute("UPDATE projects SET client = ? WHERE client IS NULL", {client});
  });
}

void addRetroInputs(Database& db) { addColumnOnce(db, "diary_retros", "inputs", "TEXT NOT NULL DEFAULT ''"); }

}  // namespace pendrel::Schema
