// ValueLengths: value_bytes() through blob handles kept open per column and moved from row to row.
#include "core/engine/ledger/value_lengths.h"

#include <sqlite3.h>

#include <vector>

namespace pendrel {

// One open handle per table and column: moving a handle to another row
// costs a seek, opening one compiles a program.
struct ValueLengths::Blobs {
  struct Open {
    std::string table;
    std::string column;
    sqlite3_blob* blob;
  };
  std::vector<Open> open;

  void closeAll() {
    for (const Open& handle : open) sqlite3_blob_close(handle.blob);
    open.clear();
  }
};

namespace {

constexpr const char* functionName = "value_bytes";

void destroyBlobs(void* blobs) {
  auto* owned = static_cast<ValueLengths::Blobs*>(blobs);
  owned->closeAll();
  delete owned;
}

std::string textArgument(sqlite3_value* value) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return text == nullptr ? std::string() : std::string(text);
}

void valueBytes(sqlite3_context* context, int, sqlite3_value** arguments) {
  auto& blobs = *static_cast<ValueLengths::Blobs*>(sqlite3_user_data(context));
  sqlite3* db = sqlite3_context_db_handle(context);
  const std::string table = textArgument(arguments[0]);
  const std::string column = textArgument(arguments[1]);
  const sqlite3_int64 row = sqlite3_value_int64(arguments[2]);
  for (auto handle = blobs.open.begin(); handle != blobs.open.end(); ++handle) {
    if (handle->table != table || handle->column != column) continue;
    if (sqlite3_blob_reopen(handle->blob, row) == SQLITE_OK) {
      sqlite3_result_int64(context, sqlite3_blob_bytes(handle->blob));
      return;
    }
    // A handle that failed to move is spent: a new one reports the error.
    sqlite3_blob_close(handle->blob);
    blobs.open.erase(handle);
    break;
  }
  sqlite3_blob* blob = nullptr;
  if (sqlite3_blob_open(db, "main", table.c_str(), column.c_str(), row, 0, &blob) != SQLITE_OK) {
    sqlite3_result_error(context, sqlite3_errmsg(db), -1);
    sqlite3_blob_close(blob);
    return;
  }
  blobs.open.push_back({table, column, blob});
  sqlite3_result_int64(context, sqlite3_blob_bytes(blob));
}

}  // namespace

ValueLengths::ValueLengths(Database& db) : db_(db), blobs_(new Blobs) {
  const int code = sqlite3_create_function_v2(db.handle_, functionName, 3, SQLITE_UTF8 | SQLITE_DIRECTONLY, blobs_,
                                              valueBytes, nullptr, nullptr, destroyBlobs);
  // SQLite has destroyed the handles' list when it could not install the function.
  if (code != SQLITE_OK) db.fail(code);
}

ValueLengths::~ValueLengths() {
  // The handles are closed first: an open one would keep the connection, and
  // a transaction, from ending. Removing the function then frees the list;
  // should that fail, the connection frees it when it closes.
  blobs_->closeAll();
  sqlite3_create_function_v2(db_.handle_, functionName, 3, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, nullptr,
                             nullptr, nullptr, nullptr);
}

std::string ValueLengths::sql(std::string_view table, std::string_view column, std::string_view alias) {
  const std::string owner(alias.empty() ? table : alias);
  const std::string value = owner + "." + std::string(column);
  return "CASE WHEN typeof(" + value + ") IN ('text', 'blob') THEN " + functionName + "('" + std::string(table) +
         "', '" + std::string(column) + "', " + owner + ".rowid) ELSE length(CAST(" + value + " AS BLOB)) END";
}

}  // namespace pendrel
