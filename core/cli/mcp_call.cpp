// MCP tool calls: running a tool's operation as the agent, change notifications, and the result envelopes.
#include "core/engine/base/error.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/settings.h"
#include "core/cli/mcp_session.h"

namespace pendrel::MCP {
namespace {

// {"content": [{"type": "text", "text": the envelope on one line}], "structuredContent", "isError"}
JSON toolResult(const JSON& envelope, bool failed) {
  return JSON::object(
      {{"content", JSON::array({JSON::object({{"type", "text"}, {"text", envelope.pythonText(std::nullopt)}})})},
       {"structuredContent", envelope},
       {"isError", failed}});
}

CallOutcome failed(std::string_view code, std::string_view message) {
  JSON envelope = errorEnvelope(code, message);
  return {toolResult(envelope, true), envelope, true};
}

// The notification a successful call of the tool owes other processes, by
// the tool's name and the flag its operation put into the result.
std::optional<Notify::Notification> change(std::string_view tool, const JSON& data) {
  const auto flag = [&](std::string_view key) { return data[key].boolValue().value_or(false); };
  if ((tool == "create_tracking_rule" && flag("created")) || (tool == "update_tracking_rule" && flag("updated"))) {
    return Notify::Notification::rulesChanged;
  }
  if ((tool == "submit_diary_entry" || tool == "submit_diary_retro") && flag("changed")) {
    return Notify::Notification::diaryChanged;
  }
  return std::nullopt;
}

}  // namespace

JSON errorEnvelope(std::string_view code, std::string_view message) {
  return JSON::object(
      {{"schema", schemaName}, {"error", JSON::object({{"code", code}, {"message", message}})}});
}

JSON errorResult(std::string_view code, std::string_view message) { return failed(code, message).result; }

CallOutcome Session::call(const MCPTool& tool, const JSON& arguments) const {
  try {
    const JSON params = tool.operationParams(arguments);
    const auto found = services_.operations->find(tool.operation);
    if (found == services_.operations->end()) {
      throw EngineError::unsupported("Unknown operation: " + tool.operation);
    }
    // One connection serves the operation and then the envelope's settings,
    // so a committed write is never followed by a failure to open the
    // ledger again.
    Database db = Schema::open(options.databasePath);
    const OperationContext context{options.databasePath, OperationContext::Actor::agent, std::nullopt};
    JSON data = Engine::run(*found->second, params, db, context);
    if (const auto notification = change(tool.name, data)) services_.post(*notification);
    if (tool.name == "get_status") data.set("access", name(options.access));
    JSON envelope = JSON::object({{"schema", schemaName},
                                  {"currency", Store::currency(db)},
                                  {"timezone", Store::timezoneName(db)},
                                  {"data", std::move(data)}});
    return {toolResult(envelope, false), envelope, false};
  } catch (const EngineError& error) {
    return failed(error.code(), error.message());
  } catch (const SQLiteError& error) {
    return failed("internal", error.message());
  } catch (const std::exception& error) {
    return failed("internal", error.what());
  }
}

}  // namespace pendrel::MCP
