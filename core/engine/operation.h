// Operations: their effects, their table rows and the context of one call.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine/ledger/database.h"
#include "core/engine/base/json.h"

namespace pendrel {

// The transaction rule of an operation. The three write effects behave alike
// in the engine; the MCP server tells read-only and destructive tools by them.
enum class Effect { read, reversible, config, guarded, external };

// "read", "write.reversible", "write.config", "write.guarded", "external".
std::string_view name(Effect effect);
// Every effect but read.
bool writes(Effect effect);

// Who asked, and what came with the call.
struct OperationContext {
  enum class Actor { you, cli, agent };

  // The resolved path of the ledger file.
  std::string databasePath;
  Actor actor = Actor::cli;
  // Standard input or secret input (activity blocks, JSON lines, a token); absent when none.
  std::optional<std::string> input;

  // The "icons" folder beside the ledger.
  std::string iconsFolder() const;
};

// "you", "cli", "agent".
std::string_view name(OperationContext::Actor actor);
// The actor of exactly one of those texts, else nothing.
std::optional<OperationContext::Actor> parseActor(std::string_view text);

// One row of the operation table. Handlers are plain functions or captureless
// lambdas: the table holds no state.
struct EngineOperation {
  using Handler = JSON (*)(const JSON& params, Database& db, const OperationContext& context);
  // Compact text handed over a piece at a time, each piece ending between two tokens;
  // an empty piece asks that what came before it reach the reader now.
  using Pieces = std::function<void(std::string_view)>;
  // The handler's result as compact text in pieces, for results too large to
  // hold whole as text: the text of the same value the handler returns.
  using Writer = void (*)(const JSON& params, Database& db, const OperationContext& context, const Pieces& pieces);

  std::string name;
  std::string summary;
  Effect effect;
  Handler handler;
  // Only where a result can be that large.
  Writer writer = nullptr;
};

}  // namespace pendrel
