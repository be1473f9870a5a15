// Effect and actor names, and the icons folder of a call.
#include "core/engine/operation.h"

#include "core/engine/ledger/schema.h"

namespace pendrel {

std::string_view name(Effect effect) {
  switch (effect) {
    case Effect::read: return "read";
    case Effect::reversible: return "write.reversible";
    case Effect::config: return "write.config";
    case Effect::guarded: return "write.guarded";
    case Effect::external: return "external";
  }
  return "read";
}

bool writes(Effect effect) { return effect != Effect::read; }

std::string_view name(OperationContext::Actor actor) {
  switch (actor) {
    case OperationContext::Actor::you: return "you";
    case OperationContext::Actor::cli: return "cli";
    case OperationContext::Actor::agent: return "agent";
  }
  return "cli";
}

std::optional<OperationContext::Actor> parseActor(std::string_view text) {
  for (const auto actor : {OperationContext::Actor::you, OperationContext::Actor::cli, OperationContext::Actor::agent}) {
    if (name(actor) == text) return actor;
  }
  return std::nullopt;
}

std::string OperationContext::iconsFolder() const {
  const std::string folder = Schema::ledgerFolder(databasePath);
  return folder == "/" ? "/icons" : folder + "/icons";
}

}  // namespace pendrel
