// Toggl: the authenticated transport with its error texts, the account, projects and the stored connection.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <tuple>

#include "core/engine/base/base64.h"
#include "core/engine/base/error.h"
#include "core/engine/base/json_repr.h"
#include "core/engine/base/text.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/settings.h"
#include "core/platform/full_match.h"
#include "core/platform/unicode.h"
#include "core/services/keyed_request.h"
#include "core/services/toggl.h"

namespace pendrel::Toggl {
namespace {

// Toggl Track's refusal of a start date that lies too far back.
bool refusesStartDate(const std::string& body) {
  static const unicode::Regex pattern = unicode::Regex::fixed(R"(start_date must not be earlier than \d{4}-\d{2}-\d{2})");
  return pattern.search(unicode::decodeLossy(body.substr(0, 1024)));
}

// The Toggl text of a failed request. `url` is the logical address, before
// any test root replaces its host, so that the table sees the real paths.
[[noreturn]] void fail(const HTTP::Failure& error, const std::string& url) {
  switch (error.kind()) {
    case HTTP::Failure::Kind::transport: break;
    case HTTP::Failure::Kind::tooLarge: throw EngineError::invalid("Toggl Track response exceeded the size limit.");
    case HTTP::Failure::Kind::status: {
      const int code = error.code();
      if (code == 403 && url.starts_with(std::string(reportsURL) + "/")) {
        throw EngineError::invalid("Toggl Track denied access to detailed reports for this workspace.");
      }
      if (code == 401 || code == 403) {
        throw EngineError::invalid("Toggl Track denied access. Check the API token in your Toggl Track profile.");
      }
      if (code == 400 && url.starts_with(std::string(baseURL) + "/me/time_entries?") && refusesStartDate(error.body())) {
        throw HistoryDateLimit{};
      }
      throw EngineError::invalid("Toggl Track request failed (HTTP " + std::to_string(code) + ").");
    }
  }
  throw EngineError::invalid("Could not reach Toggl Track. Check your connection and try again.");
}

// A member's text when it is truthy, else the empty text.
std::string truthyText(const JSON& value) { return value.isTruthy() ? pythonString(value) : ""; }

struct ProjectRow {
  std::int64_t id;
  std::string name;
  bool archived;
  JSON workspace;
  std::string folded;
};

ProjectRow projectRow(const JSON& element) {
  const JSON& id = element["id"];
  if (!element.pairs() || id.kind() != JSON::Kind::integer || *id.intValue() < 1) {
    throw EngineError::invalid("Toggl Track returned an invalid project.");
  }
  std::string name;
  try {
    name = Values::required(element["name"].stringValue(), "Project");
  } catch (const EngineError&) {
    throw EngineError::invalid("Toggl Track returned an invalid project.");
  }
  const JSON& workspace = element["workspace_id"].isTruthy() ? element["workspace_id"] : element["wid"];
  std::string folded = unicode::caseFolded(name);
  return {*id.intValue(), std::move(name), element["active"] == JSON(false), workspace, std::move(folded)};
}

void store(Database& db, const JSON& account) { Store::setSetting(db, settingKey, account.pythonText(std::nullopt, true)); }

}  // namespace

std::pair<JSON, HTTP::Headers> requestJSON(std::string_view key, const std::string& url, const std::optional<JSON>& payload) {
  const std::string token = pythonStripped(key);
  if (!fullMatch("[!-~]{1,512}", token) || token.find(':') != std::string::npos) {
    throw EngineError::invalid("Enter a Toggl Track API token.");
  }
  HTTP::Headers headers = {{"Authorization", "Basic " + base64(token + ":api_token")}, {"Accept", "application/json"}};
  std::optional<std::string> body;
  if (payload) {
    headers["Content-Type"] = "application/json";
    body = payload->pythonText(std::nullopt, true);
  }
  HTTP::Response response;
  try {
    response = KeyedRequest::send(url, payload ? "POST" : "GET", headers, body, timeout, limit, false);
  } catch (const HTTP::Failure& error) {
    fail(error, url);
  }
  try {
    return {JSON::parse(response.body), std::move(response.headers)};
  } catch (const EngineError&) {
    throw EngineError::invalid("Toggl Track returned an unreadable response.");
  }
}

JSON fetch(std::string_view key, std::string_view path, const Query& query) {
  std::string url = std::string(baseURL) + std::string(path);
  if (!query.empty()) url += "?" + HTTP::query(query);
  return requestJSON(key, url).first;
}

JSON account(std::string_view key) {
  const JSON me = fetch(key, "/me");
  const JSON workspaces = fetch(key, "/me/workspaces");
  if (!me.pairs() || !workspaces.arrayValue()) throw EngineError::invalid("Toggl Track returned an unreadable account.");
  JSON::Array usable;
  for (const JSON& workspace : *workspaces.arrayValue()) {
    const JSON& id = workspace["id"];
    if (!workspace.pairs() || id.kind() != JSON::Kind::integer) continue;
    const JSON& name = workspace["name"];
    usable.push_back(JSON::object(
        {{"id", id}, {"name", name.isTruthy() ? pythonString(name) : "Workspace " + std::to_string(*id.intValue())}}));
  }
  if (usable.empty()) throw EngineError::invalid("This Toggl Track account has no workspaces.");
  return JSON::object({{"name", truthyText(me["fullname"])},
                       {"email", truthyText(me["email"])},
                       {"default_workspace_id", me["default_workspace_id"]},
                       {"workspaces", JSON(std::move(usable))}});
}

JSON projects(std::string_view key) {
  JSON list = fetch(key, "/me/projects", {{"include_archived", "true"}});
  if (list.pairs()) list = JSON(list["items"]);
  const JSON::Array* elements = list.arrayValue();
  if (!elements) throw EngineError::invalid("Toggl Track returned an invalid project list.");
  std::vector<ProjectRow> rows;
  for (const JSON& element : *elements) rows.push_back(projectRow(element));
  std::stable_sort(rows.begin(), rows.end(), [](const ProjectRow& a, const ProjectRow& b) {
    return std::tie(a.archived, a.folded, a.id) < std::tie(b.archived, b.folded, b.id);
  });
  JSON::Array result;
  for (const ProjectRow& row : rows) {
    result.push_back(JSON::object(
        {{"id", row.id}, {"name", row.name}, {"archived", row.archived}, {"workspace_id", row.workspace}}));
  }
  return JSON(std::move(result));
}

JSON link(Database& db, std::string_view key, std::optional<std::int64_t> workspace) {
  const JSON found = account(key);
  const JSON candidate = workspace ? JSON(*workspace) : found["default_workspace_id"];
  const JSON::Array& workspaces = *found["workspaces"].arrayValue();
  JSON chosen = workspaces.front()["id"];
  for (const JSON& each : workspaces) {
    if (each["id"] == candidate) {
      chosen = each["id"];
      break;
    }
  }
  const JSON stored = setting(found, "workspace_id", chosen);
  store(db, stored);
  return stored;
}

std::optional<JSON> linked(Database& db) {
  const std::optional<std::string> text = Store::setting(db, settingKey);
  if (!text || text->empty()) return std::nullopt;
  try {
    return JSON::parse(*text);
  } catch (const EngineError&) {
    return std::nullopt;
  }
}

JSON chooseWorkspace(Database& db, std::int64_t workspace) {
  const std::optional<JSON> current = linked(db);
  if (!current) throw EngineError::invalid("Connect Toggl Track first.");
  const JSON::Array* workspaces = (*current)["workspaces"].arrayValue();
  const bool known = workspaces && std::any_of(workspaces->begin(), workspaces->end(),
                                               [&](const JSON& each) { return each["id"] == JSON(workspace); });
  if (!known) throw EngineError::invalid("Choose one of this account's workspaces.");
  const JSON stored = setting(*current, "workspace_id", workspace);
  store(db, stored);
  return stored;
}

void unlink(Database& db) { db.execute("DELETE FROM settings WHERE key = 'toggl_account'"); }

std::string utcStamp(std::int64_t millis) {
  constexpr std::int64_t day = 86400000;
  const std::int64_t m = ((millis % day) + day) % day;
  char time[32];
  std::snprintf(time, sizeof time, "T%02d:%02d:%02d.%03d+00:00", static_cast<int>(m / 3600000),
                static_cast<int>(m / 60000 % 60), static_cast<int>(m / 1000 % 60), static_cast<int>(m % 1000));
  return Day::local(millis, TimeZone::utc()).iso() + time;
}

std::optional<std::int64_t> pythonInt(std::string_view text) {
  const std::string stripped = pythonStripped(text);
  std::string_view rest = stripped;
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (rest.empty() || !isDigit(rest.front()) || rest.back() == '_' || rest.find("__") != std::string_view::npos) {
    return std::nullopt;
  }
  constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (const char c : rest) {
    if (c == '_') continue;
    if (!isDigit(c)) return std::nullopt;
    const int digit = c - '0';
    if (value > (largest - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace pendrel::Toggl
