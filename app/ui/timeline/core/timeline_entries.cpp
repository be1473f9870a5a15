// The entries list's filter, grouping, texts and menu, worked out from the day's rows.
#include "app/ui/timeline/core/timeline_entries.h"

#include <functional>

#include "app/ui/kit/core/github_web.h"
#include "app/ui/kit/core/isolated_name.h"
#include "app/ui/timeline/core/row_values.h"
#include "core/engine/base/ordered.h"

namespace pendrel::FocusTimeline {

namespace {

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

// Where time went, its names isolated for the sentence they stand in; `none` without a client or project.
std::string assignmentOf(const std::optional<std::string>& project, const std::optional<std::string>& client,
                         std::string none) {
  if (project) return isolatedName(*project);
  if (client) return isolatedName(*client) + " \u00b7 Project unassigned";
  return none;
}

std::string countOf(std::size_t count) {
  return count == 1 ? "1 entry" : std::to_string(count) + " entries";
}

// A repository text fit to stand in an address path: owner/name of plain characters.
bool isRepositoryPath(const std::string& repo) {
  if (repo.empty() || repo.front() == '/' || repo.back() == '/') return false;
  for (unsigned char c : repo) {
    if (c <= ' ' || c == 0x7f || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' || c == '#' || c == '?' ||
        c == '%' || c == '`')
      return false;
  }
  return true;
}

}  // namespace

std::string_view label(FocusFilter filter) {
  switch (filter) {
    case FocusFilter::tracked: return "Tracked";
    case FocusFilter::unassigned: return "To review";
    case FocusFilter::assigned: return "Assigned";
    case FocusFilter::ignored: return "Ignored";
  }
  return "Tracked";
}

bool keeps(FocusFilter filter, const FocusRow& row) {
  switch (filter) {
    case FocusFilter::tracked: return !row.ignored;
    case FocusFilter::unassigned: return !row.project && !row.ignored;
    case FocusFilter::assigned: return row.project && !row.ignored;
    case FocusFilter::ignored: return row.ignored;
  }
  return false;
}

std::string_view emptyText(FocusFilter filter) {
  switch (filter) {
    case FocusFilter::tracked: return "No tracked entries for this day.";
    case FocusFilter::unassigned: return "No entries to review for this day.";
    case FocusFilter::assigned: return "No assigned entries for this day.";
    case FocusFilter::ignored: return "No ignored entries for this day.";
  }
  return "";
}

std::size_t FocusEntryGroup::KeyHash::operator()(const Key& key) const {
  std::size_t seed = std::hash<std::string>()(key.app);
  const auto mix = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
  mix(std::size_t(key.source));
  mix(key.project ? std::hash<std::string>()(*key.project) : 1);
  mix(key.client ? std::hash<std::string>()(*key.client) : 2);
  mix(key.ignored);
  return seed;
}

double FocusEntryGroup::total() const {
  double seconds = 0;
  for (const FocusRow* row : entries) seconds += row->seconds();
  return seconds;
}

std::string FocusEntryGroup::title() const {
  if (id.source == TimeSource::toggl && id.project) return *id.project;
  return RowValues::appName(*entries.front());
}

std::string FocusEntryGroup::subtitle() const {
  std::string assignment;
  if (id.source == TimeSource::toggl) {
    assignment = "Toggl Track";
  } else if (id.ignored) {
    assignment = "Ignored";
  } else {
    assignment = assignmentOf(id.project, id.client, "To review");
  }
  std::vector<std::string> parts{assignment, countOf(entries.size())};
  for (const FocusRow* row : entries) {
    if (!row->closed) {
      parts.push_back("In progress");
      break;
    }
  }
  return joined(parts, " \u00b7 ");
}

FocusEntryGroup::Key keyOf(const FocusRow& row) {
  return {row.timeSource, row.appID.value_or(row.recordedAppName), row.project,
          row.project ? std::nullopt : row.client, row.ignored};
}

std::vector<const FocusRow*> kept(const std::vector<FocusRow>& rows, FocusFilter filter) {
  std::vector<const FocusRow*> out;
  for (const FocusRow& row : rows) {
    if (keeps(filter, row)) out.push_back(&row);
  }
  return out;
}

std::vector<FocusEntryGroup> groups(const std::vector<const FocusRow*>& rows) {
  Ordered<FocusEntryGroup::Key, std::vector<const FocusRow*>, FocusEntryGroup::KeyHash> ordered;
  for (const FocusRow* row : rows) ordered.append(row, keyOf(*row));
  std::vector<FocusEntryGroup> out;
  out.reserve(ordered.count());
  for (auto& [key, entries] : ordered.pairs()) out.push_back({key, std::move(entries)});
  return out;
}

bool asksForProject(const std::vector<const FocusRow*>& rows, bool hasProjects) {
  if (hasProjects) return false;
  for (const FocusRow* row : rows) {
    if (row->isRecorded() && row->closed && !row->ignored) return true;
  }
  return false;
}

std::string entryTitle(const FocusRow& row) {
  if (row.timeSource == TimeSource::toggl && row.project) return *row.project;
  return RowValues::appName(row);
}

std::string entrySubtitle(const FocusRow& row) {
  if (row.timeSource == TimeSource::toggl) return calendarLabel(TimeSource::toggl);
  if (row.ignored) return "Auto-tracked \u00b7 Ignored";
  if (!row.closed) return "Auto-tracked \u00b7 In progress";
  std::vector<std::string> parts{"Auto-tracked", assignmentOf(row.project, row.client, "Unassigned")};
  if (row.tag) parts.push_back(isolatedName(*row.tag));
  return joined(parts, " \u00b7 ");
}

std::string entryTooltip(const FocusRow& row) { return row.keyword ? "Matched keyword: " + *row.keyword : std::string(); }

std::string timeLabel(const std::string& start, const std::string& end) { return "From " + start + " to " + end; }

std::optional<Link> gitHubLink(const FocusRow& row) {
  if (!row.githubRepo || !isRepositoryPath(*row.githubRepo)) return std::nullopt;
  const std::string& repo = *row.githubRepo;
  if (row.githubPr) {
    const std::string number = std::to_string(*row.githubPr);
    return Link{repo + "#" + number, std::string(gitHubWeb) + repo + "/pull/" + number};
  }
  return Link{repo, std::string(gitHubWeb) + repo};
}

AssignmentMenu assignmentMenu(const std::vector<const FocusRow*>& rows, const std::vector<std::string>& projects,
                              bool saving) {
  using Item = AssignmentMenu::Item;
  AssignmentMenu menu;
  const FocusRow& first = *rows.front();
  for (const FocusRow* row : rows) {
    if (row->closed) menu.completed.push_back(row);
  }
  menu.countText = menu.completed.size() == 1 ? "entry" : std::to_string(menu.completed.size()) + " entries";
  menu.title = first.ignored ? "Actions" : first.project ? "Change" : "Assign";
  menu.enabled = !menu.completed.empty() && !saving;
  const std::string app = RowValues::appName(first);
  menu.tooltip = menu.completed.size() == rows.size() ? "Actions for " + app : "Actions apply to completed entries";
  menu.accessibleLabel = "Actions for " + app + ", " + menu.countText;
  for (const std::string& project : projects) menu.items.push_back({Item::Kind::project, project, {"--project=" + project}});
  menu.items.push_back({Item::Kind::newProject, "New project and assign\u2026", {}});
  menu.items.push_back({Item::Kind::divider, {}, {}});
  if (first.ignored) {
    menu.items.push_back({Item::Kind::change, "Restore " + menu.countText + " to review", {"--unassign"}});
  } else {
    if (first.project) menu.items.push_back({Item::Kind::change, "Unassign " + menu.countText, {"--unassign"}});
    menu.items.push_back({Item::Kind::change, "Ignore " + menu.countText, {"--ignore"}});
  }
  menu.items.push_back({Item::Kind::divider, {}, {}});
  menu.items.push_back({Item::Kind::rule, "Create app rule for future time\u2026", {}});
  return menu;
}

std::vector<std::string> classifyArguments(const std::vector<FocusRow>& rows, const std::vector<std::string>& options) {
  std::vector<std::string> words{"focus", "classify"};
  if (rows.empty()) return words;
  words.push_back(rows.front().id);
  words.insert(words.end(), options.begin(), options.end());
  for (std::size_t i = 1; i < rows.size(); ++i) words.push_back("--also=" + rows[i].id);
  return words;
}

}  // namespace pendrel::FocusTimeline
