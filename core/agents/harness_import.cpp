// AgentLogs: validating and storing normalised usage lines, with the line number in every message.
#include "core/agents/harness_import.h"

#include <algorithm>

#include "core/agents/log_values.h"
#include "core/engine/base/error.h"
#include "core/engine/base/text.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/store.h"
#include "core/platform/unicode.h"

namespace pendrel::AgentLogs {
namespace {

constexpr const char* tokensMessage = "Provide nonnegative integer token counts and at least one token";

// The row of one line; throws EngineError with the message of its first fault.
Store::EntryFields usageRow(const std::string& harness, const std::string& line) {
  JSON usage;
  try {
    usage = JSON::parse(line);
  } catch (const EngineError&) {
    // The parser's own position texts are not part of this interface.
    throw EngineError::invalid("Expecting value: line 1 column 1 (char 0)");
  }
  if (usage.kind() != JSON::Kind::object) throw EngineError::invalid("Expected a usage object");
  const std::string id = Values::required(usage["id"].stringValue(), "Event ID");
  const std::string model = Values::required(usage["model"].stringValue(), "Model");
  const auto at = Values::parseAt(usage["timestamp"], TimeZone::utc());
  if (!at) throw EngineError::invalid("Provide an ISO timestamp or Unix seconds");
  Log::TokenCounts counts{};
  bool any = false;
  for (std::size_t i = 0; i < Log::tokenFields.size(); ++i) {
    const auto* members = usage.pairs();
    const bool present = std::any_of(members->begin(), members->end(),
                                     [&](const JSON::Pair& pair) { return pair.first == Log::tokenFields[i]; });
    if (!present) continue;
    const JSON& value = usage[Log::tokenFields[i]];
    if (value.kind() != JSON::Kind::integer || *value.intValue() < 0 || *value.intValue() > Log::largestCount) {
      throw EngineError::invalid(tokensMessage);
    }
    counts[i] = *value.intValue();
    any = any || counts[i] != 0;
  }
  if (!any) throw EngineError::invalid(tokensMessage);

  Store::EntryFields row = Log::merged(
      {Log::metadata(harness, Log::text(usage["session"]), Log::text(usage["folder"]), Log::text(usage["branch"])),
       Log::tokens(counts)});
  row["id"] = "harness:" + harness + ":" + id;
  row["kind"] = "usage";
  row["at"] = *at;
  row["model"] = model;
  row["prompt_tokens"] = counts[0] + counts[1] + counts[2];
  return row;
}

}  // namespace

JSON importHarness(Database& db, std::string_view harness, std::string_view input) {
  const std::string name = Store::harnessID(harness);
  if (name == "codex" || name == "claude") throw EngineError::invalid("Use sync for Codex or Claude Code history");
  const std::string text = unicode::decodeLossy(input);
  std::int64_t stored = 0;
  std::size_t number = 0;
  for (std::size_t start = 0; start <= text.size(); ++number) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (pythonBlank(line)) continue;
    Store::EntryFields row;
    try {
      row = usageRow(name, line);
    } catch (const EngineError& error) {
      throw EngineError::invalid("Line " + std::to_string(number + 1) + ": " + error.message());
    }
    Store::addEntry(db, row, true);
    ++stored;
  }
  return JSON::object({{"harness", name}, {"events_processed", stored}});
}

}  // namespace pendrel::AgentLogs
