// Grouping entries into the timeline's day rows and quiet ranges.
#include "core/diary/diary_timeline.h"

#include <map>

namespace pendrel::DiaryTimeline {

std::vector<Row> rows(const std::vector<DiaryEntry>& entries, const Day& from, const Day& through) {
  std::vector<Row> list;
  if (from > through) return list;
  std::map<std::string, std::vector<DiaryEntry>> groups;
  for (const auto& entry : entries) groups[entry.day].push_back(entry);
  const std::string last = through.iso();
  for (std::int64_t ordinal = through.ordinal(); ordinal >= from.ordinal(); --ordinal) {
    const std::string text = Day::fromOrdinal(ordinal).iso();
    if (const auto group = groups.find(text); group != groups.end()) {
      list.push_back({Row::Kind::day, text, group->second, "", ""});
    } else if (!list.empty() && list.back().kind == Row::Kind::quiet && list.back().to != last) {
      list.back().from = text;
    } else {
      list.push_back({Row::Kind::quiet, "", {}, text, text});
    }
  }
  return list;
}

}  // namespace pendrel::DiaryTimeline
