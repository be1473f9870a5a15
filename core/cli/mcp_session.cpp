// MCP::Session: request checks, method dispatch, initialize, the offered tools and tools/call.
#include "core/cli/mcp_session.h"

#include <algorithm>
#include <cmath>

#include "core/cli/mcp_diary.h"
#include "core/cli/mcp_resources.h"
#include "core/cli/mcp_tool_table.h"
#include "core/engine/ledger/schema.h"
#include "core/platform/unicode.h"

namespace pendrel::MCP {
namespace {

// Tool calls that fetch diary work, which the registry records as work.
bool isDiaryWork(std::string_view tool) {
  return tool == "get_diary_work" || tool == "get_diary_tasks" || tool == "get_diary_retro_work";
}

// False when the value holds a number too large for a double (such as
// 1e400), which no JSON text can echo back.
bool echoable(const JSON& value) {
  if (const auto number = value.doubleValue(); value.kind() == JSON::Kind::real) return std::isfinite(*number);
  if (const JSON::Array* items = value.arrayValue()) return std::all_of(items->begin(), items->end(), echoable);
  if (const JSON::Object* members = value.pairs()) {
    return std::all_of(members->begin(), members->end(), [](const JSON::Pair& pair) { return echoable(pair.second); });
  }
  return true;
}

}  // namespace

Session::Session(Options options, Services services)
    : options(std::move(options)),
      connectionID(unicode::lowercased(UUID::random().text())),
      services_(services) {}

AgentPresence::Kind Session::presenceKind() const {
  if (options.diaryWorkspace) return AgentPresence::Kind::workspace;
  if (options.diaryRoutine) return AgentPresence::Kind::diary;
  return AgentPresence::Kind::general;
}

std::vector<MCPTool> Session::candidates() const {
  if (options.diaryWorkspace) return services_.workspaceTools ? services_.workspaceTools() : std::vector<MCPTool>();
  const std::vector<MCPTool>* list = options.diaryRoutine ? services_.diaryTools : services_.tools;
  return list ? *list : std::vector<MCPTool>();
}

bool Session::offers(const MCPTool& tool) const {
  const auto found = services_.operations->find(tool.operation);
  const bool exists = found != services_.operations->end();
  const bool reads = exists && found->second->effect == Effect::read;
  const bool writes = options.access == Access::write;
  if (options.diaryRoutine || options.diaryWorkspace) return reads || writes;
  // Of the writing tools only the set-up ones are ever offered.
  return exists && (reads || (writes && tool.toolset == "setup")) &&
         (!options.toolsets || options.toolsets->contains(tool.toolset));
}

MCPTool Session::prepared(const MCPTool& tool) const {
  MCPTool copy = tool;
  // A routine's tools always serve that routine; the agent never names it.
  if (options.diaryRoutine) copy.fixed = {{"routine_id", options.diaryRoutine->text()}};
  return copy;
}

std::optional<MCPTool> Session::offered(std::string_view name) const {
  for (const auto& tool : candidates()) {
    if (tool.name == name && offers(tool)) return prepared(tool);
  }
  return std::nullopt;
}

std::vector<MCPTool> Session::tools() const {
  std::vector<MCPTool> offeredTools;
  for (const auto& tool : candidates()) {
    if (offers(tool)) offeredTools.push_back(prepared(tool));
  }
  return offeredTools;
}

std::set<std::string> Session::offeredNames() const {
  std::set<std::string> names;
  for (const auto& tool : candidates()) {
    if (offers(tool)) names.insert(tool.name);
  }
  return names;
}

std::optional<JSON> Session::respond(const JSON& request) {
  const JSON::Object* members = request.pairs();
  const auto method = request["method"].stringValue();
  if (!members || request["jsonrpc"].stringValue() != "2.0" || !method) {
    return failure(nullptr, ErrorCode::invalidRequest, "Invalid request");
  }
  // Without an "id" member (whatever its value) the request is a notification.
  if (std::none_of(members->begin(), members->end(), [](const JSON::Pair& pair) { return pair.first == "id"; })) {
    return std::nullopt;
  }
  const JSON& id = request["id"];
  if (!echoable(id)) return failure(nullptr, ErrorCode::invalidRequest, "Invalid request");
  const JSON& params = request["params"];
  if (!params.isNull() && !params.pairs()) return failure(id, ErrorCode::invalidParams, "Invalid params");

  if (*method == "initialize") return success(id, initialize(params));
  if (*method == "ping") return success(id, JSON::object());
  if (*method == "resources/read") {
    if (!initialized) return failure(id, ErrorCode::resourceNotFound, "Resource not found");
    return readResource(id, params);
  }
  if (initialized) {
    if (*method == "tools/list") {
      JSON::Array listed;
      for (const auto& tool : tools()) listed.push_back(describe(tool, *services_.operations));
      return success(id, JSON::object({{"tools", JSON(std::move(listed))}}));
    }
    if (*method == "tools/call") return callTool(id, params);
    if (*method == "resources/list") return success(id, resourceList(offeredNames()));
    if (*method == "resources/templates/list") return success(id, templateList(offeredNames()));
  }
  return failure(id, ErrorCode::methodNotFound, "Method not found");
}

JSON Session::initialize(const JSON& params) {
  const auto requested = params["protocolVersion"].stringValue();
  const bool known =
      requested && std::find(protocolVersions.begin(), protocolVersions.end(), *requested) != protocolVersions.end();
  const std::string version(known ? *requested : protocolVersions.front());
  initialized = true;

  // Registration never fails the handshake: without a ledger the connection
  // simply goes unregistered, and a diary connection gets what brief it can.
  std::optional<std::string> brief;
  try {
    Database db = Schema::open(options.databasePath);
    brief = diaryInstructions(&db, options);
    try {
      const JSON& client = params["clientInfo"];
      AgentPresence::registerConnection(db, connectionID, presenceKind(), diaryProject(db, options),
                                        client["name"].stringValue(), client["version"].stringValue());
      registered = true;
    } catch (const std::exception&) {
      registered = false;
    }
  } catch (const std::exception&) {
    // The ledger could not be opened: registration is skipped.
    brief = diaryInstructions(nullptr, options);
  }

  return JSON::object(
      {{"protocolVersion", version},
       {"capabilities",
        JSON::object({{"tools", JSON::object({{"listChanged", false}})},
                      {"resources", JSON::object({{"subscribe", false}, {"listChanged", false}})}})},
       {"serverInfo", JSON::object({{"name", "pendrel"}, {"title", "Quillfen"}, {"version", serverVersion}})},
       {"instructions", brief ? *brief : instructions(options.access, options.diaryRoutine.has_value())}});
}

void Session::touch(bool worked) {
  const auto now = std::chrono::steady_clock::now();
  // Each refresh is a committed write, which costs far more than a read
  // tool: calls in quick succession share one. Liveness is judged over
  // minutes, so a refresh a second late changes nothing; diary work is
  // always recorded.
  if (!worked && lastTouch_ && now - *lastTouch_ < touchInterval) return;
  try {
    Database db = AgentPresence::openLedger(options.databasePath);
    AgentPresence::touch(db, connectionID, worked);
    lastTouch_ = now;
  } catch (const std::exception&) {
    // Presence never blocks a call.
  }
}

JSON Session::callTool(const JSON& id, const JSON& params) {
  const auto name = params["name"].stringValue();
  const auto tool = name ? offered(*name) : std::nullopt;
  if (!tool) return failure(id, ErrorCode::invalidParams, "Unknown tool");
  if (const auto reason = options.restartReason()) return success(id, errorResult("restart_required", *reason));
  if (registered) touch(isDiaryWork(tool->name));
  return success(id, call(*tool, params["arguments"]).result);
}

}  // namespace pendrel::MCP
