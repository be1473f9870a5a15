// Harnesses: the Antigravity reader, conversation databases of protobuf step and generation records merged into one usage row per model call.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/agents/import.h"
#include "core/agents/protobuf.h"

namespace pendrel::Harnesses {

// One model call as a usage message reports it.
struct AntigravityCall {
  std::int64_t modelID = 0;
  std::int64_t input = 0;
  std::int64_t totalOutput = 0;
  std::int64_t cacheWrite = 0;
  std::int64_t cached = 0;
  std::int64_t reasoning = 0;
  std::int64_t visible = 0;
  // "response:", "provider:" and "message:" texts, those present, in that order.
  std::vector<std::string> identities;

  // A token figure other than the model id is not 0.
  bool any() const;
  friend bool operator==(const AntigravityCall&, const AntigravityCall&) = default;
};

// Model ids to model names.
const std::map<std::int64_t, std::string>& antigravityIDs();
// Model placeholders and aliases to model names.
const std::map<std::string, std::string>& antigravityNames();

AntigravityCall antigravityUsage(const ProtoFields& usage);
// The usage messages of field `direct`, then those wrapped in field 2 of the
// messages of field `wrapped`, less one wrapped copy of the first direct call.
std::vector<AntigravityCall> antigravityCalls(const ProtoFields& fields, std::int64_t direct, std::int64_t wrapped);
// The model a name or, without one, a model id stands for.
std::optional<std::string> antigravityModel(const std::optional<std::string>& text, std::int64_t id);

// One usage entry per merged call of the conversation database; a database
// without generation records gives none. Every failure is thrown: a
// database is read whole or not at all.
std::vector<ImportItem> antigravityEntries(const std::string& path, ImportStats& stats);

}  // namespace pendrel::Harnesses
