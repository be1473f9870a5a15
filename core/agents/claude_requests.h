// ClaudeRequests: the copies of a transcript's requests merged by key, given back in the order first seen.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/agents/claude_reader.h"
#include "core/agents/log_values.h"
#include "core/agents/spill_database.h"
#include "core/engine/base/hash_slots.h"

namespace pendrel::AgentLogs {

// One record's copy of a request, its texts viewing the record.
struct RequestCopy {
  std::string_view key;
  // The provider, session, folder, branch and task columns; shared by the
  // records of one session, so a copy of the pointer costs nothing.
  std::shared_ptr<const Log::PlacedColumns> base;
  std::optional<std::string_view> model;
  Log::TokenCounts counts{};
  ClaudeDetail detail;
  std::int64_t at = 0;
  std::optional<std::string_view> dedupeKey;
  bool replica = false;
  // When an earlier "api-request" record gave the request's start.
  std::optional<std::int64_t> start;
};

// A request with every copy merged in, valid during the visit that hands it over.
struct MergedRequest {
  std::string_view key;
  const Log::PlacedColumns* base = nullptr;
  std::optional<std::string_view> model;
  Log::TokenCounts counts{};
  ClaudeDetail detail;
  // The first copy's time, the latest start given and the last copy's time.
  std::int64_t at = 0;
  std::optional<std::int64_t> start;
  std::int64_t end = 0;
  std::optional<std::string_view> dedupeKey;
  // Only while every copy was a replica.
  bool replica = false;
};

// Held compactly in memory up to about `heldBytes`, then in a SpillDatabase,
// so a transcript of millions of requests costs a bounded amount of memory;
// both give the same requests.
class ClaudeRequests {
 public:
  ClaudeRequests(SpillDatabase& spill, std::size_t heldBytes);

  // Adds the first copy of a request, or merges a later one into it: the
  // largest counts and detail counts, the first tier and recorded cost given,
  // the latest start given, and a replica only while every copy is one.
  void add(const RequestCopy& copy);
  // The requests in the order their first copies came.
  void forEach(const std::function<void(const MergedRequest&)>& visit);
  std::size_t size() const { return count_; }
  // Whether the requests moved to the spill database.
  bool spilled() const { return spilled_; }

 private:
  // A request in memory: its texts kept in texts_, its columns and model by number.
  struct Held {
    Log::TokenCounts counts{};
    std::int64_t cacheWrite1h = 0;
    std::int64_t reasoning = 0;
    std::int64_t webSearches = 0;
    std::int64_t at = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::uint32_t keyAt = 0;
    std::uint32_t keyLength = 0;
    std::uint32_t dedupeAt = 0;
    std::uint32_t dedupeLength = 0;
    std::uint32_t usdAt = 0;
    std::uint32_t usdLength = 0;
    std::uint32_t base = 0;
    // One past the model's place in models_; 0 for none.
    std::uint32_t model = 0;
    bool hasStart = false;
    bool hasDedupe = false;
    bool hasUSD = false;
    bool fast = false;
    bool replica = false;
  };

  std::string_view text(std::uint32_t at, std::uint32_t length) const { return {texts_.data() + at, length}; }
  std::uint32_t keep(std::string_view text);
  void hold(const RequestCopy& copy);
  void merge(Held& held, const RequestCopy& copy);
  MergedRequest merged(const Held& held) const;
  std::size_t heldBytes() const;
  void spillHeld();
  void upsert(const MergedRequest& request, const std::shared_ptr<const Log::PlacedColumns>& base);
  std::int64_t spilledBase(const std::shared_ptr<const Log::PlacedColumns>& base);

  SpillDatabase& spill_;
  std::size_t bound_;
  std::size_t count_ = 0;
  bool spilled_ = false;

  std::vector<Held> held_;
  HashSlots slots_;
  std::string texts_;
  std::vector<std::shared_ptr<const Log::PlacedColumns>> bases_;
  // A deque, so the views the numbers are found by stay valid as it grows.
  std::deque<std::string> models_;
  std::unordered_map<std::string_view, std::uint32_t> modelNumbers_;
  std::size_t sharedBytes_ = 0;

  // The base columns last written to the spill database and their number there.
  std::shared_ptr<const Log::PlacedColumns> lastBase_;
  std::int64_t lastBaseNumber_ = 0;
};

}  // namespace pendrel::AgentLogs
