// Schema migrations: each looks at the file first and changes only what an older ledger lacks.
#include "core/engine/ledger/schema_migrations.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>

#include "core/engine/ledger/settings.h"

namespace pendrel::Schema {

const std::string entryIndexes =
    "CREATE INDEX IF NOT EXISTS entries_dedupe ON entries(dedupe_key) WHERE dedupe_key IS NOT NULL;\n"
    // Speed only: the replica clean-up after each import ("DELETE FROM entries
    // WHERE replica = 1 AND dedupe_key IS NOT NULL AND EXISTS (...)") visits
    // only replicas, a small part of the entries, instead of every row with a
    // dedupe key.
    "CREATE INDEX IF NOT EXISTS entries_replicas ON entries(dedupe_key) WHERE replica = 1 AND dedupe_key IS NOT NULL";

namespace {

// A table's columns, each with whether it is NOT NULL; none for a missing table.
// Read by a statement, so that a schema another connection changed is read
// anew: what a change's own transaction looks at before it changes the file.
std::map<std::string, bool, std::less<>> columns(Database& db, std::string_view table) {
  std::map<std::string, bool, std::less<>> declared;
  // Columns: cid, name, type, notnull, dflt_value, pk.
  db.forEachInPlace("PRAGMA table_info(" + std::string(table) + ")", {},
                    [&](const SQLCursor& row) { declared.emplace(row.text(1).value_or(""), row.intValue(3) == 1); });
  return declared;
}

// From the schema the connection holds, without a statement: the checks of a
// current ledger run inside the open's read transaction, after its first
// statement. Outside one, a column another process has just added may still
// look missing; a change then looks again in its own transaction.
bool lacksColumn(Database& db, std::string_view table, std::string_view column) {
  return !db.column(table, column).has_value();
}

// Adds the column inside an immediate transaction after looking again, so two
// processes opening the same old ledger cannot both add it.
void addColumnOnce(Database& db, std::string_view table, std::string_view column,
                   std::string_view declaration) {
  if (!lacksColumn(db, table, column)) return;
  db.transaction(true, [&] {
    if (columns(db, table).contains(column)) return;
    db.script("ALTER TABLE " + std::string(table) + " ADD COLUMN " + std::string(column) + " " +
              std::string(declaration));
  });
}

// Older focus_rules tables had no 'domain' field or a required project; both need a rebuild.
bool focusRulesNeedRebuild(Database& db, bool projectRequired) {
  const auto stored = db.first("SELECT sql FROM sqlite_master WHERE name = 'focus_rules'");
  const std::string sql = stored ? (*stored)[0].stringValue().value_or("") : "";
  return sql.find("'domain'") == std::string::npos || projectRequired;
}

constexpr std::string_view focusRuleLateColumns[] = {"chrome_profile", "app_id"};

bool focusRulesNeedMigration(Database& db) {
  const auto project = db.column("focus_rules", "project");
  return focusRulesNeedRebuild(db, project && project->notNull) ||
         std::any_of(std::begin(focusRuleLateColumns), std::end(focusRuleLateColumns),
                     [&db](std::string_view column) { return lacksColumn(db, "focus_rules", column); });
}

constexpr std::string_view duplicateRuleFields = "field, keyword, app_scope, tag, project, chrome_profile, app_id";

bool hasDuplicateFocusRules(Database& db) {
  return db.first("SELECT 1 FROM focus_rules GROUP BY " + std::string(duplicateRuleFields) +
                  " HAVING COUNT(*) > 1 LIMIT 1")
      .has_value();
}

// Of each group of rules equal in all seven compared fields, keeps the smallest id.
void removeDuplicateFocusRules(Database& db) {
  if (!hasDuplicateFocusRules(db)) return;
  db.execute("DELETE FROM focus_rules WHERE id NOT IN (SELECT MIN(id) FROM focus_rules GROUP BY " +
             std::string(duplicateRuleFields) + ")");
}

bool lacksEntryColumn(Database& db) {
  return std::any_of(entryColumns.begin(), entryColumns.end(),
                     [&db](const auto& column) { return lacksColumn(db, "entries", column.first); });
}

bool entriesNeedMigration(Database& db) { return lacksEntryColumn(db) || !createsNothing(db, entryIndexes); }

bool subscriptionsLackProvider(Database& db) { return lacksColumn(db, "subscriptions", "provider"); }

bool hasProjectWithoutClient(Database& db) {
  return db.first("SELECT 1 FROM projects WHERE client IS NULL LIMIT 1").has_value();
}

bool retrosLackInputs(Database& db) { return lacksColumn(db, "diary_retros", "inputs"); }

// Adds diary_retros.inputs when missing.
void addRetroInputs(Database& db) { addColumnOnce(db, "diary_retros", "inputs", "TEXT NOT NULL DEFAULT ''"); }

}  // namespace

void migrateFocusRules(Database& db) {
  if (!focusRulesNeedMigration(db)) return;
  db.transaction(true, [&] {
    const auto existing = columns(db, "focus_rules");
    const auto project = existing.find("project");
    if (focusRulesNeedRebuild(db, project != existing.end() && project->second)) {
      std::string copied = "id, field, keyword, app_scope, tag, project";
      for (const auto column : focusRuleLateColumns) {
        if (existing.contains(column)) copied += ", " + std::string(column);
      }
      db.script("ALTER TABLE focus_rules RENAME TO old_focus_rules");
      db.script(focusRules);
      db.script("INSERT INTO focus_rules (" + copied + ") SELECT " + copied + " FROM old_focus_rules");
      db.script("DROP TABLE old_focus_rules");
      return;
    }
    for (const auto column : focusRuleLateColumns) {
      if (!existing.contains(column)) {
        db.script("ALTER TABLE focus_rules ADD COLUMN " + std::string(column) + " TEXT");
      }
    }
  });
}

void migrateEntries(Database& db) {
  if (lacksEntryColumn(db)) {
    db.transaction(true, [&] {
      const auto present = columns(db, "entries");
      for (const auto& [name, declaration] : entryColumns) {
        if (present.contains(name)) continue;
        db.script("ALTER TABLE entries ADD COLUMN " + std::string(name) + " " + std::string(declaration));
      }
    });
  }
  // Only now can an older entries table take the indexes: they need dedupe_key and replica first.
  db.script(entryIndexes);
}

void migrateSettingsData(Database& db) { addColumnOnce(db, "subscriptions", "provider", "TEXT"); }

void migrateSelfClient(Database& db) {
  if (!hasProjectWithoutClient(db)) return;
  db.transaction(true, [&] {
    const std::string client = Store::selfClient(db);
    db.execute("INSERT OR IGNORE INTO clients VALUES (?)", {client});
    db.execute("UPDATE projects SET client = ? WHERE client IS NULL", {client});
  });
}

std::span<const OpenStep> migrations() {
  static constexpr std::array<OpenStep, 6> all = {{
      {focusRulesNeedMigration, migrateFocusRules},
      {hasDuplicateFocusRules, removeDuplicateFocusRules},
      {entriesNeedMigration, migrateEntries},
      {subscriptionsLackProvider, migrateSettingsData},
      {hasProjectWithoutClient, migrateSelfClient},
      {retrosLackInputs, addRetroInputs},
  }};
  return all;
}

}  // namespace pendrel::Schema
