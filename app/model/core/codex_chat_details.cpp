// AgentChatMetadata: the Codex reader, one home's global state, threads database and session index in turn.
#include "app/model/core/codex_chat_details.h"

#include <string_view>
#include <utility>

#include "core/engine/base/json.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/entry.h"
#include "core/platform/files.h"
#include "core/platform/folders.h"

namespace pendrel::AgentChatMetadata {
namespace {

// What one home's database and session index say about a thread.
struct Thread {
  std::optional<std::string> title{};
  std::optional<std::string> project{};
  std::optional<std::string> section{};
};
using Threads = std::unordered_map<std::string, Thread>;

constexpr std::string_view threadsQuery =
    "SELECT threads.id, COALESCE(NULLIF(threads.name, ''), threads.title) AS title,\n"
    "       projects.name AS project, thread_sections.name AS section\n"
    "FROM threads LEFT JOIN projects ON projects.id = threads.project_id\n"
    "LEFT JOIN thread_sections ON thread_sections.id = threads.thread_section_id";
// For a database without the projects or sections tables.
constexpr std::string_view plainThreadsQuery = "SELECT id, title FROM threads";
// SQLITE_BUSY and SQLITE_LOCKED, the primary codes of a file another connection holds.
constexpr int busyCode = 5;
constexpr int lockedCode = 6;

// The column's text when it is non-empty text; a column the statement lacks gives nothing.
std::optional<std::string> nonEmptyText(const SQLCursor& row, int column) {
  return column < 0 ? std::nullopt : nonEmpty(row.value(column).stringValue());
}

// The object's members by key, the first of equal keys winning as JSON
// lookups do; empty for anything but an object. Lookups in the global state
// then cost the same however many threads it names.
std::unordered_map<std::string_view, const JSON*> members(const JSON& object) {
  std::unordered_map<std::string_view, const JSON*> byKey;
  if (const JSON::Object* pairs = object.pairs()) {
    byKey.reserve(pairs->size());
    for (const auto& [key, value] : *pairs) byKey.emplace(key, &value);
  }
  return byKey;
}

const JSON& member(const std::unordered_map<std::string_view, const JSON*>& byKey, std::string_view key) {
  static const JSON null;
  const auto found = byKey.find(key);
  return found == byKey.end() ? null : *found->second;
}

JSON globalState(const std::string& home) {
  const std::optional<std::string> bytes = readRegularFile(joinPath(home, ".codex-global-state.json"));
  if (!bytes) return {};
  return JSON::tryParse(*bytes).value_or(JSON());
}

int column(const SQLCursor& row, std::string_view name) {
  for (int i = 0; i < row.columns(); ++i) {
    if (row.name(i) == name) return i;
  }
  return -1;
}

// The wanted threads of one statement's whole result; a statement that fails
// part way gives none of its rows.
Threads threadRows(Database& db, std::string_view sql, const ChatIDs& ids) {
  Threads threads;
  int id = -1, title = -1, project = -1, section = -1;
  db.forEachInPlace(sql, {}, [&](const SQLCursor& row) {
    if (id < 0) {
      id = column(row, "id");
      title = column(row, "title");
      project = column(row, "project");
      section = column(row, "section");
    }
    const std::optional<std::string_view> threadID = id < 0 ? std::nullopt : row.text(id);
    if (!threadID || !ids.contains(std::string(*threadID))) return;
    threads[std::string(*threadID)] =
        Thread{nonEmptyText(row, title), nonEmptyText(row, project), nonEmptyText(row, section)};
  });
  return threads;
}

Threads databaseThreads(const std::string& home, const ChatIDs& ids) {
  try {
    Database db = Database::readOnly(joinPath(home, "state_5.sqlite"), 0.1);
    try {
      return threadRows(db, threadsQuery, ids);
    } catch (const SQLiteError& error) {
      // A file that another connection holds fails the simpler statement the
      // same way; giving up at once keeps the wait to one time-out.
      const int code = error.code() & 0xff;
      if (code == busyCode || code == lockedCode) return {};
    }
    return threadRows(db, plainThreadsQuery, ids);
  } catch (const SQLiteError&) {
    return {};
  }
}

// Each wanted thread's last non-empty "thread_name" overrides the database's title.
void readSessionIndex(const std::string& home, const ChatIDs& ids, Threads& threads) {
  const std::optional<std::string> text = readUTF8File(joinPath(home, "session_index.jsonl"));
  if (!text) return;
  std::string_view rest = *text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty()) continue;
    const std::optional<JSON> entry = JSON::tryParse(line);
    if (!entry) continue;
    const std::string* id = (*entry)["id"].string();
    if (!id || !ids.contains(*id)) continue;
    if (std::optional<std::string> name = nonEmpty((*entry)["thread_name"].stringValue())) threads[*id].title = std::move(name);
  }
}

std::optional<std::string> joinedContext(const std::optional<std::string>& project,
                                         const std::optional<std::string>& section) {
  if (project && section) return *project + " / " + *section;
  return project ? project : section;
}

// Adds the threads this home gives a title or a context that no earlier home gave.
void addHome(const std::string& home, const ChatIDs& ids, DetailsByChat& result) {
  const JSON state = globalState(home);
  const auto titles = members(state["thread-titles"]["titles"]);
  const auto assignments = members(state["thread-project-assignments"]);
  const auto localProjects = members(state["local-projects"]);
  Threads threads = databaseThreads(home, ids);
  readSessionIndex(home, ids, threads);
  static const Thread none;
  for (const std::string& id : ids) {
    if (result.contains(id)) continue;
    const auto found = threads.find(id);
    const Thread& thread = found == threads.end() ? none : found->second;
    std::optional<std::string> localName;
    if (const std::string* projectID = member(assignments, id)["projectId"].string()) {
      localName = nonEmpty(member(localProjects, *projectID)["name"].stringValue());
    }
    std::optional<std::string> title = nonEmpty(member(titles, id).stringValue());
    if (!title) title = thread.title;
    std::optional<std::string> context = joinedContext(thread.project ? thread.project : localName, thread.section);
    if (title || context) result.emplace(id, Details{std::move(title), std::move(context), std::nullopt});
  }
}

}  // namespace

DetailsByChat codexDetails(const ChatIDs& ids, const std::vector<std::string>& homes) {
  DetailsByChat result;
  if (ids.empty()) return result;
  for (const std::string& home : homes) addHome(home, ids, result);
  return result;
}

}  // namespace pendrel::AgentChatMetadata
