// MCP::Session: one connection's state and its JSON-RPC dispatcher.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cli/mcp_protocol.h"
#include "core/cli/mcp_tool.h"
#include "core/cli/presence.h"
#include "core/engine/engine.h"
#include "core/engine/base/json.h"
#include "core/platform/notify.h"
#include "core/platform/uuid.h"

namespace pendrel::MCP {

// How a server was started.
struct Options {
  // The ledger file.
  std::string databasePath;
  Access access = Access::read;
  // The toolsets to offer; absent offers all.
  std::optional<std::set<std::string>> toolsets;
  // Present when the connection serves one project's diary routine.
  std::optional<UUID> diaryRoutine;
  // True when the connection serves the diary workspace.
  bool diaryWorkspace = false;
  // A message while tool calls must be refused because the program changed.
  std::function<std::optional<std::string>()> restartReason = [] { return std::optional<std::string>(); };
};

// What a session works with beyond its options: the operation table, the
// tool lists it picks from, and where notifications go.
struct Services {
  const OperationTable* operations;
  // The general tools, in listing order.
  const std::vector<MCPTool>* tools;
  // A diary routine connection's tools (its retro tools last); none when null.
  const std::vector<MCPTool>* diaryTools;
  // A diary workspace connection's tools, built on each call; none when null.
  std::vector<MCPTool> (*workspaceTools)();
  bool (*post)(Notify::Notification);
};

// The result of one tool call: the tools/call result, the envelope inside it,
// and whether that envelope is an error envelope.
struct CallOutcome {
  JSON result;
  JSON envelope;
  bool failed = false;
};

// One connection, used by one thread: requests are answered one at a time,
// in the order they came.
class Session {
 public:
  // Tool calls within this time of the last refresh of the connection's
  // registry row leave it as it is, unless they do diary work.
  static constexpr std::chrono::seconds touchInterval{1};

  Session(Options options, Services services);

  Options options;
  // Set by initialize; the tool and resource methods wait for it.
  bool initialized = false;
  // This connection's id in the agent registry: a random lower-case UUID.
  std::string connectionID;
  // True once initialize has registered the connection.
  bool registered = false;

  AgentPresence::Kind presenceKind() const;
  // The tools this connection offers, recomputed on every call.
  std::vector<MCPTool> tools() const;
  // The answer to one parsed request, or nothing for a notification.
  std::optional<JSON> respond(const JSON& request);
  // Runs a tool with the arguments as sent (null when absent) and wraps the
  // outcome; never throws.
  CallOutcome call(const MCPTool& tool, const JSON& arguments) const;
  // The offered tool and arguments behind a resource URI, or nothing.
  std::optional<std::pair<MCPTool, JSON>> resource(std::string_view uri) const;

 private:
  JSON initialize(const JSON& params);
  JSON callTool(const JSON& id, const JSON& params);
  // Marks the registered connection seen (and worked) for a tool call.
  void touch(bool worked);
  JSON readResource(const JSON& id, const JSON& params) const;
  // The list this kind of connection picks its tools from.
  std::vector<MCPTool> candidates() const;
  // Whether a candidate is offered to this connection.
  bool offers(const MCPTool& tool) const;
  // The tool as this connection runs it.
  MCPTool prepared(const MCPTool& tool) const;
  // The offered tool of that exact name, as this connection runs it.
  std::optional<MCPTool> offered(std::string_view name) const;
  std::set<std::string> offeredNames() const;

  Services services_;
  std::optional<std::chrono::steady_clock::time_point> lastTouch_;
};

// The error envelope {"schema": "pendrel.v1", "error": {"code", "message"}}.
JSON errorEnvelope(std::string_view code, std::string_view message);
// A failed tool result around the error envelope of that code and message.
JSON errorResult(std::string_view code, std::string_view message);

}  // namespace pendrel::MCP
