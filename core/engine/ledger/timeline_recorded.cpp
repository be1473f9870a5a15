// Recorded timeline rows, read in three passes that each touch an index page once.
#include "core/engine/ledger/timeline_recorded.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pendrel::Focus {
namespace {

// No block overlapping the range ends later than the range's end plus the
// longest block's length (plus one, for a fractional stamp). With that bound,
// found through the index of lengths, only the blocks near the range are
// read, not every block ending after its start. SQLite turns an overflowing
// sum into a real number, so the bound cannot wrap.
const char* const rangeBlocks =
    "SELECT id, app_id, app_name, max(started_at, ?) AS started_at, min(ended_at, ?) AS ended_at, closed, "
    "project, ignored, projects.client AS project_client "
    "FROM focus_blocks LEFT JOIN projects ON projects.name = focus_blocks.project "
    "WHERE ended_at > ? AND ended_at <= ? + (SELECT max(ended_at - started_at) FROM focus_blocks) + 1 "
    "AND started_at < ?";

// The side tables and the details are keyed by random block ids. Looked up in
// id order (the order of the JSON list), each of their index pages is read
// once; in the blocks' time order most pages would be read again and again.
const char* const blockSides =
    "SELECT week.value AS id, keyword, tag, focus_clients.client AS fallback_client, "
    "focus_github.repo AS github_repo, focus_github.number AS github_pr, focus_context.slack_workspace_id, "
    "focus_context.slack_workspace, focus_context.chrome_profile_id FROM json_each(?) AS week "
    "LEFT JOIN focus_matches ON focus_matches.block_id = week.value "
    "LEFT JOIN focus_github ON focus_github.block_id = week.value "
    "LEFT JOIN focus_clients ON focus_clients.block_id = week.value "
    "LEFT JOIN focus_context ON focus_context.block_id = week.value";
constexpr std::size_t sideColumns = 9;

const char* const blockDetails =
    "SELECT week.value AS id, title, address, millis FROM json_each(?) AS week "
    "CROSS JOIN focus_details ON focus_details.block_id = week.value";

// The non-empty text with the most time; equal times go to the smaller text.
class Leader {
 public:
  void offer(const std::string* text, std::int64_t millis) {
    if (!text || text->empty()) return;
    if (!leader_ || millis > millis_ || (millis == millis_ && *text < *leader_)) {
      leader_ = *text;
      millis_ = millis;
    }
  }
  JSON json() const { return leader_ ? JSON(*leader_) : JSON(); }

 private:
  std::optional<std::string> leader_;
  std::int64_t millis_ = 0;
};

struct Block {
  Row row;
  std::optional<Row> sides;
  Leader title;
  Leader address;
};

// A stored 0/1 flag as a boolean: true exactly for the integer 1.
JSON flag(const SQLValue& stored) { return JSON(stored.kind() == SQLValue::Kind::integer && stored.intValue() == 1); }

// The row's keys in their order. The client is none for an ignored block,
// the project's for an assigned one, else the recorded fallback.
JSON timelineRow(const Block& block) {
  static const Row noSides{nullptr, std::vector<SQLValue>(sideColumns)};
  static const SQLValue none;
  const Row& row = block.row;
  const Row& sides = block.sides ? *block.sides : noSides;
  const SQLValue& project = row.values[6];
  const bool ignored = row.values[7].intValue().value_or(0) != 0;
  const SQLValue& client = ignored ? none : !project.isNull() ? row.values[8] : sides.values[3];
  std::pair<const char*, JSON> pairs[] = {{"id", row.values[0].json()},
                                          {"app_id", row.values[1].json()},
                                          {"app_name", row.values[2].json()},
                                          {"started_at", row.values[3].json()},
                                          {"ended_at", row.values[4].json()},
                                          {"closed", flag(row.values[5])},
                                          {"project", project.json()},
                                          {"ignored", flag(row.values[7])},
                                          {"keyword", sides.values[1].json()},
                                          {"tag", sides.values[2].json()},
                                          {"client", client.json()},
                                          {"github_repo", sides.values[4].json()},
                                          {"github_pr", sides.values[5].json()},
                                          {"slack_workspace_id", sides.values[6].json()},
                                          {"slack_workspace", sides.values[7].json()},
                                          {"chrome_profile_id", sides.values[8].json()},
                                          {"main_title", block.title.json()},
                                          {"main_address", block.address.json()},
                                          {"time_source", "automatic"}};
  // Moved into place, not copied out of an initializer list: a week holds thousands of rows.
  JSON::Object object;
  object.reserve(std::size(pairs));
  for (auto& [key, value] : pairs) object.emplace_back(key, std::move(value));
  return JSON(std::move(object));
}

}  // namespace

JSON::Array recordedTimelineRows(Database& db, std::int64_t since, std::int64_t until) {
  std::vector<Block> blocks;
  db.forEach(rangeBlocks, {since, until, since, until, until},
             [&](Row&& row) { blocks.emplace_back().row = std::move(row); });

  // The ids are the blocks' primary key, so each names one block.
  std::unordered_map<std::string_view, Block*> byId;
  std::vector<std::string_view> ids;
  for (Block& block : blocks) {
    if (const std::string* id = block.row.values[0].text()) {
      byId.emplace(*id, &block);
      ids.push_back(*id);
    }
  }
  std::sort(ids.begin(), ids.end());
  JSON::Array list;
  list.reserve(ids.size());
  for (std::string_view id : ids) list.emplace_back(std::string(id));
  const std::string idList = JSON(std::move(list)).pythonText(std::nullopt);
  const auto blockOf = [&](const Row& row) -> Block* {
    const std::string* id = row.values[0].text();
    const auto found = id ? byId.find(*id) : byId.end();
    return found == byId.end() ? nullptr : found->second;
  };

  db.forEach(blockSides, {idList}, [&](Row&& sides) {
    if (Block* block = blockOf(sides)) block->sides = std::move(sides);
  });
  db.forEach(blockDetails, {idList}, [&](Row&& detail) {
    Block* block = blockOf(detail);
    if (!block) return;
    const std::int64_t millis = detail.values[3].intValue().value_or(0);
    block->title.offer(detail.values[1].text(), millis);
    block->address.offer(detail.values[2].text(), millis);
  });

  JSON::Array rows;
  rows.reserve(blocks.size());
  for (const Block& block : blocks) rows.push_back(timelineRow(block));
  return rows;
}

}  // namespace pendrel::Focus
