// RowFeed: an eponymous virtual table whose cursor walks a RowSource bound as a pointer parameter.
#include "core/engine/ledger/row_feed.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>

namespace pendrel::RowFeed {
namespace {

// The type tag SQLite checks when the pointer parameter comes back.
constexpr const char* pointerType = "pendrel_row_source";

// What run() binds: the source, and the error it threw if any.
struct Feeding {
  RowSource& source;
  std::exception_ptr error;
};

struct Cursor {
  sqlite3_vtab_cursor base{};
  Feeding* feeding = nullptr;
  bool atEnd = true;
  sqlite3_int64 row = 0;
};

// Moves the cursor on; an error the source throws is kept for run() and fails the statement.
int advance(Cursor& cursor) {
  try {
    cursor.atEnd = !cursor.feeding->source.next();
    ++cursor.row;
    return SQLITE_OK;
  } catch (const std::exception& error) {
    cursor.feeding->error = std::current_exception();
    sqlite3_free(cursor.base.pVtab->zErrMsg);
    cursor.base.pVtab->zErrMsg = sqlite3_mprintf("%s", error.what());
  } catch (...) {
    cursor.feeding->error = std::current_exception();
  }
  cursor.atEnd = true;
  return SQLITE_ERROR;
}

// The table: its columns, then the hidden one that takes the source.
struct Table {
  sqlite3_vtab base{};
  int sourceColumn = 0;
};

// What install() leaves with the module: the table's declaration and its column count.
struct Declaration {
  std::string sql;
  int columns = 0;
};

int connect(sqlite3* db, void* data, int, const char* const*, sqlite3_vtab** table, char**) {
  const auto& declaration = *static_cast<const Declaration*>(data);
  const int declared = sqlite3_declare_vtab(db, declaration.sql.c_str());
  if (declared != SQLITE_OK) return declared;
  auto* made = new (std::nothrow) Table;
  if (made == nullptr) return SQLITE_NOMEM;
  made->sourceColumn = declaration.columns;
  *table = &made->base;
  return SQLITE_OK;
}

int disconnect(sqlite3_vtab* table) {
  sqlite3_free(table->zErrMsg);
  delete reinterpret_cast<Table*>(table);
  return SQLITE_OK;
}

// Only a plan that gives the source column its value can read rows.
int bestIndex(sqlite3_vtab* base, sqlite3_index_info* info) {
  const auto& table = *reinterpret_cast<const Table*>(base);
  for (int at = 0; at < info->nConstraint; ++at) {
    const auto& constraint = info->aConstraint[at];
    if (constraint.iColumn != table.sourceColumn || constraint.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
    if (!constraint.usable) return SQLITE_CONSTRAINT;
    info->aConstraintUsage[at].argvIndex = 1;
    info->aConstraintUsage[at].omit = 1;
    info->estimatedCost = 1;
    return SQLITE_OK;
  }
  return SQLITE_CONSTRAINT;
}

int open(sqlite3_vtab*, sqlite3_vtab_cursor** cursor) {
  auto* made = new (std::nothrow) Cursor;
  if (made == nullptr) return SQLITE_NOMEM;
  *cursor = &made->base;
  return SQLITE_OK;
}

int close(sqlite3_vtab_cursor* cursor) {
  delete reinterpret_cast<Cursor*>(cursor);
  return SQLITE_OK;
}

int filter(sqlite3_vtab_cursor* base, int, const char*, int count, sqlite3_value** arguments) {
  auto& cursor = *reinterpret_cast<Cursor*>(base);
  cursor.feeding = count == 1 ? static_cast<Feeding*>(sqlite3_value_pointer(arguments[0], pointerType)) : nullptr;
  cursor.row = 0;
  // A statement run without a source reads no rows.
  if (cursor.feeding == nullptr) {
    cursor.atEnd = true;
    return SQLITE_OK;
  }
  return advance(cursor);
}

int next(sqlite3_vtab_cursor* base) { return advance(*reinterpret_cast<Cursor*>(base)); }

int eof(sqlite3_vtab_cursor* base) { return reinterpret_cast<Cursor*>(base)->atEnd ? 1 : 0; }

int column(sqlite3_vtab_cursor* base, sqlite3_context* context, int at) {
  const auto& cursor = *reinterpret_cast<Cursor*>(base);
  const SQLValueView& cell = cursor.feeding->source.cell(static_cast<std::size_t>(at));
  // The row's bytes stay until the cursor moves on, and SQLite is done with them by then.
  switch (cell.kind) {
    case SQLValue::Kind::integer: sqlite3_result_int64(context, cell.integer); break;
    case SQLValue::Kind::real: sqlite3_result_double(context, cell.real); break;
    case SQLValue::Kind::text: {
      const std::string_view text = cell.bytes.substr(0, cell.bytes.find('\0'));
      sqlite3_result_text64(context, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
      break;
    }
    case SQLValue::Kind::blob: {
      // A zero-length blob still needs a non-null pointer to be a blob, not NULL.
      static const std::uint8_t empty = 0;
      const void* bytes = cell.bytes.empty() ? &empty : static_cast<const void*>(cell.bytes.data());
      sqlite3_result_blob64(context, bytes, cell.bytes.size(), SQLITE_STATIC);
      break;
    }
    case SQLValue::Kind::null: sqlite3_result_null(context); break;
  }
  return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor* base, sqlite3_int64* row) {
  *row = reinterpret_cast<Cursor*>(base)->row;
  return SQLITE_OK;
}

}  // namespace

void install(Database& db, const std::string& name, const std::vector<std::string_view>& columns) {
  auto declaration = std::make_unique<Declaration>();
  declaration->sql = "CREATE TABLE x(";
  for (std::string_view column : columns) declaration->sql += "\"" + std::string(column) + "\", ";
  declaration->sql += "source HIDDEN)";
  declaration->columns = static_cast<int>(columns.size());
  // Eponymous only: the name is usable at once, with no CREATE VIRTUAL TABLE.
  static const sqlite3_module module = [] {
    sqlite3_module made{};
    made.xConnect = connect;
    made.xBestIndex = bestIndex;
    made.xDisconnect = disconnect;
    made.xOpen = open;
    made.xClose = close;
    made.xFilter = filter;
    made.xNext = next;
    made.xEof = eof;
    made.xColumn = column;
    made.xRowid = rowid;
    return made;
  }();
  const auto release = [](void* data) { delete static_cast<Declaration*>(data); };
  // SQLite calls the release for the data whether or not the module is made.
  const int made = sqlite3_create_module_v2(db.handle_, name.c_str(), &module, declaration.release(), release);
  if (made != SQLITE_OK) db.fail(made);
}

std::int64_t run(PreparedStatement& statement, int parameter, RowSource& source) {
  Feeding feeding{source, nullptr};
  statement.check(sqlite3_bind_pointer(statement.statement_, parameter, &feeding, pointerType, nullptr));
  try {
    return statement.run();
  } catch (...) {
    if (feeding.error) std::rethrow_exception(feeding.error);
    throw;
  }
}

}  // namespace pendrel::RowFeed
