// The Timeline page's entries: the filter, the groups by app and assignment, their texts and the assignment menu.
#pragma once

#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/timeline_records.h"

namespace pendrel::FocusTimeline {

// Which rows the entries list keeps.
enum class FocusFilter { tracked, unassigned, assigned, ignored };

inline constexpr FocusFilter allFilters[] = {FocusFilter::tracked, FocusFilter::unassigned, FocusFilter::assigned,
                                             FocusFilter::ignored};

// "Tracked", "To review", "Assigned" or "Ignored".
std::string_view label(FocusFilter filter);
bool keeps(FocusFilter filter, const FocusRow& row);
// What the list says when the filter keeps no row of the day.
std::string_view emptyText(FocusFilter filter);

// Rows of one app and one assignment, however far apart in time.
struct FocusEntryGroup {
  struct Key {
    TimeSource source = TimeSource::automatic;
    // The app id, else the recorded name.
    std::string app;
    std::optional<std::string> project;
    // Only for rows without a project.
    std::optional<std::string> client;
    bool ignored = false;

    friend bool operator==(const Key&, const Key&) = default;
    friend std::strong_ordering operator<=>(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };

  Key id;
  // Pointers into the day, in its order; never empty.
  std::vector<const FocusRow*> entries;

  // The seconds of all entries.
  double total() const;
  // The project of an imported group with one, else the first entry's app name.
  std::string title() const;
  // The assignment, the count and "In progress", joined by " · ".
  std::string subtitle() const;
};

FocusEntryGroup::Key keyOf(const FocusRow& row);
// The kept rows in the day's order.
std::vector<const FocusRow*> kept(const std::vector<FocusRow>& rows, FocusFilter filter);
// The kept rows grouped by key, groups in order of first appearance.
std::vector<FocusEntryGroup> groups(const std::vector<const FocusRow*>& rows);
// Whether to ask for a first project: none exists and a kept row could be assigned.
bool asksForProject(const std::vector<const FocusRow*>& rows, bool hasProjects);

// One entry line's texts.
std::string entryTitle(const FocusRow& row);
std::string entrySubtitle(const FocusRow& row);
// "Matched keyword: " and the keyword, or nothing.
std::string entryTooltip(const FocusRow& row);
// "From ", the start, " to " and the end.
std::string timeLabel(const std::string& start, const std::string& end);

struct Link {
  std::string text;
  std::string url;
};
// The repository or pull request on GitHub, for a row with a repository that makes a valid address.
std::optional<Link> gitHubLink(const FocusRow& row);

// The menu of a group's entries or of one row. Its actions send only the
// completed rows; rows still being recorded are never sent.
struct AssignmentMenu {
  struct Item {
    enum class Kind { project, newProject, divider, change, rule };
    Kind kind = Kind::divider;
    std::string text;
    // The option word of a project or change item.
    std::vector<std::string> options;
  };

  std::string title;
  std::string countText;
  bool enabled = false;
  std::string tooltip;
  std::string accessibleLabel;
  std::vector<const FocusRow*> completed;
  std::vector<Item> items;
};

// `rows` is not empty; `projects` are the project names in their order.
AssignmentMenu assignmentMenu(const std::vector<const FocusRow*>& rows, const std::vector<std::string>& projects,
                              bool saving);

// "focus", "classify", the first id, the options, then "--also=" and each further id.
std::vector<std::string> classifyArguments(const std::vector<FocusRow>& rows, const std::vector<std::string>& options);

}  // namespace pendrel::FocusTimeline
