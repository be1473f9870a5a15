// AgentLogs: OpenCode's database locations, its two schema versions, its messages as rows and the sync step.
#include "core/agents/opencode_reader.h"

#include <algorithm>
#include <exception>
#include <set>

#include "core/agents/agent_folders.h"
#include "core/agents/column_bounds.h"
#include "core/agents/harness_files.h"
#include "core/agents/harness_sqlite.h"
#include "core/agents/harness_values.h"
#include "core/agents/log_files.h"
#include "core/agents/log_values.h"
#include "core/agents/read_budget.h"
#include "core/engine/base/error.h"
#include "core/engine/base/json_cost.h"
#include "core/engine/base/text.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/value_lengths.h"

namespace pendrel::AgentLogs {
namespace {

constexpr std::int64_t longestRequest = 1000000000000;

struct Schema {
  std::string messages;
  std::string sessions;
  std::string filter;
  const char* modelPath;
  const char* providerPath;
};

std::string dataFolder() {
  const std::string xdg = variable("XDG_DATA_HOME");
  return (xdg.empty() ? home() + "/.local/share" : expand(xdg)) + "/opencode";
}

std::optional<std::string> nonBlankText(const SQLValue& value) {
  const std::string* text = value.text();
  if (text == nullptr || pythonBlank(*text)) return std::nullopt;
  return *text;
}

// The streamed time, unless it is unset (null, 0, 0.0 or ""); then the completed time.
const SQLValue& endTime(const Row& row) {
  const SQLValue& streamed = row["streamed"];
  const bool unset = streamed.isNull() || streamed == SQLValue(0) || streamed == SQLValue(0.0) ||
                     streamed == SQLValue("");
  return unset ? row["completed"] : streamed;
}

void appendMessage(const Row& row, const ItemSink& sink) {
  JSON tokens;
  if (const std::string* text = row["tokens"].text()) {
    // Within the data's limit a tokens object may still be costly to parse.
    ReadBudget::checkValue("its tokens", text->size(), text->size() + parsedSizeBound(*text));
    try {
      tokens = JSON::parse(*text);
    } catch (const EngineError&) {
    }
  }
  const JSON t = Log::obj(tokens);
  const JSON c = Log::obj(t["cache"]);
  Log::TokenCounts counts = {Log::number(t["input"]), Log::number(c["read"]), Log::number(c["write"]),
                             Log::number(t["output"])};
  const std::int64_t sum = counts[0] + counts[1] + counts[2] + counts[3];
  const auto total = t["total"].doubleValue();
  // A total equal to the sum says reasoning is inside the output already.
  if (!total || *total != static_cast<double>(sum)) {
    counts[3] += Log::number(t["reasoning"]);
  }
  if (counts[0] == 0 && counts[1] == 0 && counts[2] == 0 && counts[3] == 0) return;

  std::optional<std::string> model = nonBlankText(row["model"]);
  if (model && model->find('/') == std::string::npos) {
    if (const auto provider = nonBlankText(row["model_provider"])) model = *provider + "/" + *model;
  }
  std::optional<std::string> folder = nonBlankText(row["cwd"]);
  if (!folder) folder = nonBlankText(row["directory"]);
  const Log::Columns metadata = Log::metadata("opencode", row["session_id"].stringValue(), folder, std::nullopt);
  const std::string id = valueText(row["id"]);
  const SQLValue& created = row["time_created"];

  Log::Columns usage = Log::merged({metadata, Log::tokens(counts)});
  usage["id"] = "harness:opencode:" + id;
  usage["kind"] = "usage";
  usage["at"] = created;
  usage["model"] = SQLValue(model);
  usage["prompt_tokens"] = counts[0] + counts[1] + counts[2];
  sink(ImportItem::entry(std::move(usage)));

  const SQLValue& end = endTime(row);
  if (end.kind() != SQLValue::Kind::integer || created.kind() != SQLValue::Kind::integer) return;
  const std::int64_t start = *created.intValue();
  const std::int64_t finish = *end.intValue();
  std::int64_t took = 0;
  if (__builtin_sub_overflow(finish, start, &took) || took < 1 || took > longestRequest) return;
  Log::Columns runtime = metadata;
  runtime["id"] = "opencode:" + id + ":runtime";
  runtime["kind"] = "runtime";
  runtime["at"] = start;
  runtime["model"] = SQLValue(model);
  runtime["millis"] = took;
  runtime["label"] = "request window estimate";
  sink(ImportItem::entry(std::move(runtime)));
}

bool existsAsFile(const std::string& path) {
  return Log::isRegularFile(Values::resolvedPath(path)) || Log::isRegularFileFollowing(path);
}

}  // namespace

std::vector<std::string> openCodeDatabases(const std::optional<std::string>& path) {
  const std::string folder = dataFolder();
  const bool given = path.has_value();
  std::string explicitPath = given ? *path : variable("OPENCODE_DB");
  if (given || !explicitPath.empty()) {
    if (explicitPath == ":memory:") return {};
    explicitPath = expand(explicitPath);
    if (given || explicitPath.starts_with("/")) return {explicitPath};
    return {folder + "/" + explicitPath};
  }
  std::vector<std::string> extra;
  for (const std::string& child : H::children(folder)) {
    const std::string name = H::name(child);
    if (name.starts_with("opencode-") && name.ends_with(".db")) extra.push_back(folder + "/" + name);
  }
  std::stable_sort(extra.begin(), extra.end(), Log::pathLess);
  extra.insert(extra.begin(), folder + "/opencode.db");
  return extra;
}

void openCodeRows(Database& db, std::int64_t since, const std::function<void(Row&&)>& visit) {
  std::set<std::string> tables;
  for (const Row& row : db.query("SELECT name FROM sqlite_master WHERE type = 'table'")) {
    if (auto name = row[0].stringValue()) tables.insert(std::move(*name));
  }
  std::vector<Schema> schemas;
  if (tables.contains("message") && tables.contains("session")) {
    schemas.push_back({"message", "session", "json_extract(?, '$.role') = 'assistant'", "$.modelID", "$.providerID"});
  }
  const std::string sessions = tables.contains("session_v2") ? "session_v2" : "session";
  if (tables.contains("session_message") && tables.contains(sessions)) {
    schemas.push_back(
        {"session_message", sessions, "m.type IN ('assistant', 'compaction')", "$.model.id", "$.model.providerID"});
  }
  if (schemas.empty()) throw EngineError::invalid("Unrecognized OpenCode database schema");
  for (const Schema& schema : schemas) {
    // Every JSON function reads the message's data only when its length fits:
    // past it the data is NULL, and the row comes back with its length alone.
    const std::string size = ValueLengths::sql(schema.messages, "data", "m");
    const std::string data =
        "(CASE WHEN " + size + " <= " + std::to_string(openCodeDataLimit) + " THEN m.data END)";
    std::string filter = schema.filter;
    if (const auto at = filter.find('?'); at != std::string::npos) filter.replace(at, 1, data);
    const std::string sql =
        "SELECT m.rowid, " + H::boundedColumn(schema.messages, "id", H::nameBound, "m") + ",\n"
        "       " + H::boundedColumn(schema.messages, "session_id", H::nameBound, "m") + ", m.time_created,\n"
        "       " + H::boundedColumn(schema.sessions, "directory", H::folderBound, "s") + ",\n"
        "       json_extract(" + data + ", ?) AS model,\n"
        "       json_extract(" + data + ", ?) AS model_provider,\n"
        "       json_extract(" + data + ", '$.path.cwd') AS cwd,\n"
        "       json_extract(" + data + ", '$.tokens') AS tokens,\n"
        "       json_extract(" + data + ", '$.time.streamed') AS streamed,\n"
        "       json_extract(" + data + ", '$.time.completed') AS completed,\n"
        "       " + size + " AS size\n"
        "FROM " + schema.messages + " AS m JOIN " + schema.sessions + " AS s ON s.id = m.session_id\n"
        "WHERE m.time_created >= ? AND m.time_created >= s.time_created\n"
        "    AND CASE WHEN " + size + " > " + std::to_string(openCodeDataLimit) + " THEN 1 WHEN json_valid(" + data +
        ") THEN (" + filter + ") AND json_type(" + data + ", '$.tokens') = 'object' END";
    db.forEach(sql, {schema.modelPath, schema.providerPath, since}, visit);
  }
}

void openCodeEach(const std::string& path, std::int64_t since, std::vector<std::string>& unread,
                  const ItemSink& sink) {
  std::set<std::string> foldersPast;
  // Row by row: a database of millions of messages is never held as rows.
  H::readSnapshot(path, [&](Database& db) {
    openCodeRows(db, since, [&](Row&& row) {
      const std::string name = H::rowName(row, "message");
      for (const char* column : {"id", "session_id"}) {
        if (const auto past = H::pastBound(row, column, H::nameBound)) {
          unread.push_back(name + ": " + *past);
          return;
        }
      }
      // A session's folder past the bound is left out, said once; its messages are kept.
      if (const auto past = H::pastBound(row, "directory", H::folderBound)) {
        const std::string session = "session " + valueText(row["session_id"]);
        if (foldersPast.insert(session).second) unread.push_back(session + ": " + *past);
      }
      const auto size = static_cast<std::uint64_t>(row["size"].intValue().value_or(0));
      if (size > openCodeDataLimit) {
        unread.push_back(name + ": " + H::pastLimit("data", size, openCodeDataLimit, "message"));
        return;
      }
      try {
        appendMessage(row, sink);
      } catch (const Log::FileError& error) {
        unread.push_back(name + ": " + error.what());
      }
    });
  });
}

std::vector<ImportItem> openCodeEntries(const std::string& path, std::int64_t since, std::vector<std::string>& unread) {
  return collectItems([&](const ItemSink& sink) { openCodeEach(path, since, unread, sink); });
}

void syncOpenCode(Sync::Batches& batches, ImportStats& stats, const std::optional<std::string>& path,
                  std::int64_t since) {
  std::vector<std::string> databases;
  for (std::string& candidate : openCodeDatabases(path)) {
    if (existsAsFile(candidate)) databases.push_back(std::move(candidate));
  }
  stats.setDirectories("opencode", databases);
  if (path && *path != ":memory:" && databases.empty()) {
    stats.sourceErrors.push_back("OpenCode database not found at " + *path);
  }
  std::set<std::string> stored;
  SQLParameters values;
  for (const std::string& database : databases) {
    std::vector<std::string> unread;
    batches.endOpen();
    const std::string failed = "Could not read OpenCode history in " + H::name(database) + ": ";
    // Each row is stored as it is read: a database of millions of messages
    // is never held whole. An error of storing is thrown, one of reading
    // leaves the database's source error.
    std::exception_ptr storing;
    try {
      openCodeEach(database, since, unread, ItemSink([&](ImportItem&& item) {
                     try {
                       const auto& row = std::get<ImportItem::Entry>(item.value).row;
                       const auto id = row.at("id").stringValue();
                       if (!id || !stored.insert(*id).second) return;
                       row.values(values);
                       Store::addEntryValues(batches.open(), values, true);
                       batches.wroteEntry();
                       ++stats.eventsProcessed;
                       batches.endIfDue();
                     } catch (...) {
                       storing = std::current_exception();
                       throw;
                     }
                   }));
    } catch (const std::exception& error) {
      if (storing) std::rethrow_exception(storing);
      stats.sourceErrors.push_back(failed + error.what());
      continue;
    }
    for (const std::string& message : unread) stats.sourceErrors.push_back(failed + message);
    ++stats.filesRead;
  }
}

}  // namespace pendrel::AgentLogs
