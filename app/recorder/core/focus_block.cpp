// FocusBlock: the block object of the activity document and the document itself.
#include "app/recorder/core/focus_block.h"

#include <algorithm>
#include <utility>

#include "app/recorder/core/rule_text.h"
#include "core/tracking/rule_values.h"

namespace pendrel {
namespace {

using std::chrono::nanoseconds;

std::int64_t epochMillis(std::chrono::system_clock::time_point instant) {
  // duration_cast truncates toward zero, as the ledger expects.
  return std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
}

// Halves away from zero: 2.5 ms is written as 3.
std::int64_t roundedMillis(nanoseconds time) {
  constexpr std::int64_t perMilli = 1'000'000;
  const std::int64_t count = time.count();
  return count >= 0 ? (count + perMilli / 2) / perMilli : -((-count + perMilli / 2) / perMilli);
}

// The details with the most time first; equal times by composed title in code
// point order (byte order of UTF-8), the rest of the order being the map's.
JSON detailsJSON(const std::unordered_map<ActivityDetail, nanoseconds>& details) {
  struct Ranked {
    const ActivityDetail* detail;
    nanoseconds time;
    std::string title;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(details.size());
  for (const auto& [detail, time] : details) ranked.push_back({&detail, time, RuleText::composed(detail.title)});
  const std::size_t kept = std::min(ranked.size(), FocusBlock::maxDetails);
  const auto before = [](const Ranked& a, const Ranked& b) {
    return a.time != b.time ? a.time > b.time : a.title < b.title;
  };
  std::stable_sort(ranked.begin(), ranked.end(), before);
  JSON::Array items;
  items.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) {
    items.push_back(JSON::object({{"title", ranked[i].detail->title},
                                  {"address", ranked[i].detail->address},
                                  {"millis", roundedMillis(ranked[i].time)}}));
  }
  return JSON(std::move(items));
}

}  // namespace

JSON FocusBlock::toJSON() const {
  JSON json = JSON::object({{"id", Focus::canonicalUUID(id.text())},
                            {"app_id", app.id},
                            {"app_name", app.name},
                            {"started_at", epochMillis(start)},
                            {"ended_at", epochMillis(end)},
                            {"closed", closed}});
  // The rule, page, client, workspace, profile and details of ignored
  // activity never leave the recorder.
  if (isIgnored()) {
    json.set("ignored", true);
    return json;
  }
  if (match) json.set("match", match->toJSON());
  if (github) json.set("github", github->toJSON());
  if (client) json.set("client", *client);
  if (slack && slack->id) json.set("slack_workspace_id", *slack->id);
  if (slack && slack->name) json.set("slack_workspace", *slack->name);
  if (chromeProfileID) json.set("chrome_profile_id", *chromeProfileID);
  if (!details.empty()) json.set("details", detailsJSON(details));
  return json;
}

std::string FocusBlock::document(const std::vector<FocusBlock>& blocks) {
  JSON::Array items;
  items.reserve(blocks.size());
  for (const FocusBlock& block : blocks) items.push_back(block.toJSON());
  return JSON(std::move(items)).compactText();
}

}  // namespace pendrel
