// MCP protocol constants, access levels, JSON-RPC answers and the initialize instructions.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine/base/json.h"

namespace pendrel::MCP {

// The protocol versions this server speaks; the first is the one it offers
// when a client asks for another or none.
inline constexpr std::array<std::string_view, 4> protocolVersions = {"2025-11-25", "2025-06-18",
                                                                     "2025-03-26", "2024-11-05"};
// The "schema" member of every tool result envelope.
inline constexpr std::string_view schemaName = "pendrel.v1";
// The project's one version, given by the build.
extern const std::string_view serverVersion;

// The opening of the general instructions, without a final full stop.
extern const std::string_view about;
// How to use the tools well; part of every general instructions text.
extern const std::string_view guidance;
// What a writing connection may set up; only in the write instructions.
extern const std::string_view setupGuidance;

// JSON-RPC error codes the server answers with.
namespace ErrorCode {
inline constexpr int parseError = -32700;
inline constexpr int invalidRequest = -32600;
inline constexpr int methodNotFound = -32601;
inline constexpr int invalidParams = -32602;
inline constexpr int internalError = -32603;
inline constexpr int resourceNotFound = -32002;
}  // namespace ErrorCode

// What a connection may do. Only write unlocks writing tools; read and
// propose behave alike.
enum class Access { read, propose, write };

// "read", "propose", "write".
std::string_view name(Access access);
// The access of exactly one of those texts, else nothing.
std::optional<Access> parseAccess(std::string_view text);

// {"jsonrpc": "2.0", "id": id, "result": result}
JSON success(JSON id, JSON result);
// {"jsonrpc": "2.0", "id": id, "error": {"code": code, "message": message}}
JSON failure(JSON id, int code, std::string_view message);

// The instructions of initialize when no diary brief is available, for a
// diary connection or a general one.
std::string instructions(Access access, bool diary);

}  // namespace pendrel::MCP
