// TimelineGrouping: project runs, review and ignored runs per client, pauses and the thirty-second floor.
#include <gtest/gtest.h>

#include "app/model/core/timeline_records.h"
#include "app/ui/timeline/core/timeline_grouping.h"

namespace pendrel {
namespace {

constexpr double minute = 60000;

FocusRow row(std::string id, double start, double end, std::optional<std::string> project = std::nullopt,
             std::optional<std::string> client = std::nullopt, bool ignored = false) {
  return {.id = std::move(id), .startedAt = start, .endedAt = end, .project = std::move(project),
          .client = std::move(client), .ignored = ignored};
}

std::vector<std::vector<std::string>> ids(const std::vector<FocusRow>& rows) {
  std::vector<std::vector<std::string>> out;
  for (const auto& group : TimelineGrouping::groups(rows)) {
    out.emplace_back();
    for (const FocusRow& member : group) out.back().push_back(member.id);
  }
  return out;
}

using Groups = std::vector<std::vector<std::string>>;

TEST(TimelineGrouping, GroupsAsTheEdgeListSays) {
  const struct {
    const char* what;
    std::vector<FocusRow> rows;
    Groups groups;
  } cases[] = {
      {"nothing", {}, {}},
      {"overlap joins", {row("a", 0, 10 * minute, "A"), row("b", 5 * minute, 20 * minute, "A")}, {{"a", "b"}}},
      {"a short block inside keeps the longer end",
       {row("a", 0, 30 * minute, "A"), row("b", minute, 2 * minute, "A"), row("c", 40 * minute, 41 * minute, "A")},
       {{"a", "b", "c"}}},
      {"a pause of exactly ten minutes joins, a longer one does not",
       {row("a", 0, minute, "A"), row("b", 11 * minute, 12 * minute, "A"), row("c", 22 * minute + 1, 23 * minute, "A")},
       {{"a", "b"}, {"c"}}},
      {"project, review, project: the review block runs apart",
       {row("a", 0, minute, "A"), row("r", minute, 2 * minute), row("b", 3 * minute, 4 * minute, "A")},
       {{"a", "b"}, {"r"}}},
      {"A, B, A: three groups",
       {row("a", 0, minute, "A"), row("b", minute, 2 * minute, "B"), row("c", 2 * minute, 3 * minute, "A")},
       {{"a"}, {"b"}, {"c"}}},
      {"a project block makes the review keys forget",
       {row("x1", 0, minute, {}, "X"), row("p", minute, 2 * minute, "A"), row("x2", 3 * minute, 4 * minute, {}, "X")},
       {{"x1"}, {"p"}, {"x2"}}},
      {"an ignored block with a project runs with other ignored blocks of its client",
       {row("a", 0, minute, "A"), row("i1", minute, 2 * minute, "A", "X", true),
        row("i2", 2 * minute, 3 * minute, {}, "X", true), row("b", 3 * minute, 4 * minute, "A")},
       {{"a", "b"}, {"i1", "i2"}}},
      {"review blocks of different clients interleave",
       {row("x1", 0, minute, {}, "X"), row("y1", minute, 2 * minute, {}, "Y"), row("x2", 2 * minute, 3 * minute, {}, "X")},
       {{"x1", "x2"}, {"y1"}}},
      {"review blocks without a client share a key",
       {row("r1", 0, minute), row("r2", 5 * minute, 6 * minute)},
       {{"r1", "r2"}}},
      {"two 20-second blocks over the same time stay", {row("a", 0, 20000, "A"), row("b", 0, 20000, "A")}, {{"a", "b"}}},
      {"29.999 seconds are dropped, 30 stay",
       {row("short", 0, 29999, "A"), row("exact", 40 * minute, 40 * minute + 30000, "B")},
       {{"exact"}}},
      {"equal starts go by id as text", {row("9", 0, minute, "A"), row("10", 0, minute, "A")}, {{"10", "9"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ids(c.rows), c.groups) << c.what;
  }
}

TEST(TimelineGrouping, ADroppedGroupStillTookBlocksWhileThePassRan) {
  // The first A block is too short alone, but it was the current project group when the second
  // joined: together they stay, and a short B between them still broke nothing it did not open.
  const std::vector<FocusRow> rows{row("a1", 0, 10000, "A"), row("a2", 10000, 40000, "A"),
                                   row("b", 50 * minute, 50 * minute + 1000, "B")};
  EXPECT_EQ(ids(rows), (Groups{{"a1", "a2"}}));
}

TEST(TimelineGrouping, GroupsPointersAsWellAsCopies) {
  const std::vector<FocusRow> rows{row("b", minute, 2 * minute, "A"), row("a", 0, minute, "A")};
  const auto groups = TimelineGrouping::groups(std::vector<const FocusRow*>{&rows[0], &rows[1]});
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].front(), &rows[1]);
}

}  // namespace
}  // namespace pendrel
