// The Timeline page's entries: filters, groups, their texts, the menu and its classify vectors.
#include <gtest/gtest.h>

#include "app/ui/timeline/core/timeline_entries.h"

namespace pendrel::FocusTimeline {
namespace {

FocusRow recorded(std::string id, std::optional<std::string> project = std::nullopt, bool closed = true) {
  return {.id = std::move(id), .appID = "org.editor", .recordedAppName = "Editor", .startedAt = 0, .endedAt = 60'000,
          .closed = closed, .project = std::move(project)};
}

std::vector<std::string> texts(const AssignmentMenu& menu) {
  std::vector<std::string> out;
  for (const auto& item : menu.items) out.push_back(item.kind == AssignmentMenu::Item::Kind::divider ? "-" : item.text);
  return out;
}

TEST(TimelineEntries, FiltersKeepTheirRowsAndSayWhenNoneIsLeft) {
  FocusRow ignored = recorded("i");
  ignored.ignored = true;
  FocusRow clientOnly = recorded("c");
  clientOnly.client = "Acme";
  const std::vector<FocusRow> rows{recorded("p", "Site"), clientOnly, ignored};
  const auto ids = [&](FocusFilter filter) {
    std::string out;
    for (const FocusRow* row : kept(rows, filter)) out += row->id;
    return out;
  };
  EXPECT_EQ(ids(FocusFilter::tracked), "pc");
  EXPECT_EQ(ids(FocusFilter::unassigned), "c");
  EXPECT_EQ(ids(FocusFilter::assigned), "p");
  EXPECT_EQ(ids(FocusFilter::ignored), "i");
  EXPECT_TRUE(kept({ignored}, FocusFilter::tracked).empty());
  EXPECT_EQ(emptyText(FocusFilter::tracked), "No tracked entries for this day.");
  EXPECT_EQ(emptyText(FocusFilter::unassigned), "No entries to review for this day.");
  EXPECT_EQ(emptyText(FocusFilter::ignored), "No ignored entries for this day.");
  EXPECT_EQ(label(FocusFilter::unassigned), "To review");
}

TEST(TimelineEntries, GroupsByAppAndAssignmentInFirstAppearanceOrder) {
  FocusRow other = recorded("o");
  other.appID = "org.mail";
  other.recordedAppName = "Mail";
  FocusRow clientOnly = recorded("c2");
  clientOnly.client = "Acme";
  FocusRow clientLater = recorded("c3");
  clientLater.client = "Acme";
  clientLater.startedAt = 5 * 3'600'000;
  clientLater.endedAt = 5 * 3'600'000 + 30'000;
  const std::vector<FocusRow> rows{recorded("a", "P"), other, recorded("b"), clientOnly, clientLater,
                                   recorded("d", "P", false)};
  const std::vector<FocusEntryGroup> made = groups(kept(rows, FocusFilter::tracked));
  ASSERT_EQ(made.size(), 4u);
  EXPECT_EQ(made[0].subtitle(), "P \u00b7 2 entries \u00b7 In progress");
  EXPECT_EQ(made[1].title(), "Mail");
  EXPECT_EQ(made[2].subtitle(), "To review \u00b7 1 entry");
  EXPECT_EQ(made[3].subtitle(), "Acme \u00b7 Project unassigned \u00b7 2 entries");
  EXPECT_EQ(made[3].total(), 90);
}

TEST(TimelineEntries, EntryTextsAndGitHubLinks) {
  FocusRow row = recorded("a", "Site");
  row.tag = "review";
  row.keyword = "quillfen";
  EXPECT_EQ(entrySubtitle(row), "Auto-tracked \u00b7 Site \u00b7 review");
  EXPECT_EQ(entryTooltip(row), "Matched keyword: quillfen");
  row.closed = false;
  EXPECT_EQ(entrySubtitle(row), "Auto-tracked \u00b7 In progress");
  FocusRow toggl{.id = "toggl:1", .recordedAppName = "Toggl Track", .closed = true, .project = "Site",
                 .timeSource = TimeSource::toggl};
  EXPECT_EQ(entryTitle(toggl), "Site");
  EXPECT_EQ(entrySubtitle(toggl), "Toggl Track \u00b7 Imported");
  row.githubRepo = "velmorrow/site";
  EXPECT_EQ(gitHubLink(row)->url, "https://github.com/velmorrow/site");
  row.githubPr = 12;
  EXPECT_EQ(gitHubLink(row)->text, "velmorrow/site#12");
  EXPECT_EQ(gitHubLink(row)->url, "https://github.com/velmorrow/site/pull/12");
  row.githubRepo = "bad repo";
  EXPECT_FALSE(gitHubLink(row));
  EXPECT_EQ(timeLabel("9:00", "9:30"), "From 9:00 to 9:30");
}

TEST(TimelineEntries, TheMenuOfAGroupWithAnOpenEntrySendsOnlyTheCompletedOnes) {
  const std::vector<FocusRow> rows{recorded("a"), recorded("b"), recorded("c", std::nullopt, false)};
  const std::vector<const FocusRow*> pointers{&rows[0], &rows[1], &rows[2]};
  const AssignmentMenu menu = assignmentMenu(pointers, {"Site", "Docs"}, false);
  EXPECT_EQ(menu.title, "Assign");
  EXPECT_TRUE(menu.enabled);
  EXPECT_EQ(menu.tooltip, "Actions apply to completed entries");
  EXPECT_EQ(menu.accessibleLabel, "Actions for Editor, 2 entries");
  EXPECT_EQ(texts(menu), (std::vector<std::string>{"Site", "Docs", "New project and assign\u2026", "-",
                                                   "Ignore 2 entries", "-", "Create app rule for future time\u2026"}));
  std::vector<FocusRow> sent;
  for (const FocusRow* row : menu.completed) sent.push_back(*row);
  EXPECT_EQ(classifyArguments(sent, menu.items[4].options),
            (std::vector<std::string>{"focus", "classify", "a", "--ignore", "--also=b"}));
  EXPECT_EQ(classifyArguments(sent, menu.items[0].options),
            (std::vector<std::string>{"focus", "classify", "a", "--project=Site", "--also=b"}));
}

TEST(TimelineEntries, MenuTitlesAndItemsFollowTheFirstRow) {
  const FocusRow assigned = recorded("a", "Site");
  const AssignmentMenu change = assignmentMenu({&assigned}, {}, false);
  EXPECT_EQ(change.title, "Change");
  EXPECT_EQ(change.tooltip, "Actions for Editor");
  EXPECT_EQ(texts(change), (std::vector<std::string>{"New project and assign\u2026", "-", "Unassign entry",
                                                     "Ignore entry", "-", "Create app rule for future time\u2026"}));
  FocusRow ignored = recorded("i");
  ignored.ignored = true;
  const AssignmentMenu actions = assignmentMenu({&ignored}, {"Site"}, false);
  EXPECT_EQ(actions.title, "Actions");
  EXPECT_EQ(actions.items[3].text, "Restore entry to review");
  EXPECT_EQ(actions.items[3].options, std::vector<std::string>{"--unassign"});
  const FocusRow open = recorded("o", std::nullopt, false);
  EXPECT_FALSE(assignmentMenu({&open}, {}, false).enabled);
  EXPECT_FALSE(assignmentMenu({&assigned}, {}, true).enabled);
}

TEST(TimelineEntries, TheProjectPromptNeedsACompletedRecordedRowAndNoProjects) {
  const FocusRow done = recorded("a");
  FocusRow ignored = recorded("i");
  ignored.ignored = true;
  EXPECT_TRUE(asksForProject({&done}, false));
  EXPECT_FALSE(asksForProject({&done}, true));
  EXPECT_FALSE(asksForProject({&ignored}, false));
}

}  // namespace
}  // namespace pendrel::FocusTimeline
