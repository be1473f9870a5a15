// Schema migrations: each looks at the file first and changes only what an older ledger lacks.
#include "core/engine/ledger/schema_migrations.h"

#include <array>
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
// Read by a statement, so that a schema another connection changed is read anew.
std::map<std::string, bool, std::less<>> columns(Database& db, std::string_view table) {
  std::map<std::string, bool, std::less<>> declared;
  // Columns: cid, name, type, notnull, dflt_value, pk.
  db.forEachInPlace("PRAGMA table_info(" + std::string(table) + ")", {},
                    [&](const SQLCursor& row) { declared.emplace(row.text(1).value_or(""), row.intValue(3) == 1); });
  return declared;
}

bool lacksColumn(Database& db, std::string_view table, std::string_view column) {
  return !columns(db, table).contains(column);
}

// Adds the column inside an immediate transaction after looking again, so two
// processes opening the same old ledger cannot both add it.
void addColumnOnce(Database& db, std::string_view table, std::string_view column,
                   std::string_view declaration) {
  if (!lacksColumn(db, table, column)) return;
  db.transaction(true, [&] {
    if (!lacksColumn(db, table, column)) return;
    db.script("ALTER TABLE " + std::string(table) + " ADD COLUMN " + std::string(column) + " " +
              std::string(declaration));
  });
}

// Older focus_rules tables had no 'domain' field or a required project; both need a rebuild.
bool focusRulesNeedRebuild(Database& db, const std::map<std::string, bool, std::less<>>& declared) {
  const auto stored = db.first("SELECT sql FROM sqlite_master WHERE name = 'focus_rules'");
  const std::string sql = stored ? (*stored)[0].stringValue().value_or("") : "";
  if (sql.find("'domain'") == std::string::npos) return true;
  const auto project = declared.find("project");
  return project != declared.end() && project->second;
}

constexpr std::string_view focusRuleLateColumns[] = {"chrome_profile", "app_id"};

bool focusRulesNeedMigration(Database& db) {
  const auto declared = columns(db, "focus_rules");
  return focusRulesNeedRebuild(db, declared) || !declared.contains("chrome_profile") || !declared.contains("app_id");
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

std::vector<std::pair<std::string_view, std::string_view>> missingEntryColumns(Database& db) {
  const auto present = columns(db, "entries");
  std::vector<std::pair<std::string_view, std::string_view>> lacking;
  for (const auto& column : entryColumns) {
    if (!present.contains(column.first)) lacking.push_back(column);
  }
  return lacking;
}

bool entriesNeedMigration(Database& db) {
  return !missingEntryColumns(db).empty() || !createsNothing(db, entryIndexes);
}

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
    if (focusRulesNeedRebuild(db, existing)) {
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
  if (!missingEntryColumns(db).empty()) {
    db.transaction(true, [&] {
      for (const auto& [name, declaration] : missingEntryColumns(db)) {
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
