// Summing projects' period summaries, and the texts of the totals tables.
#include "app/navigation/project_totals.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "app/model/core/display_format.h"
#include "app/model/core/snapshot.h"
#include "core/engine/base/json.h"
#include "core/engine/base/json_repr.h"

namespace pendrel {

namespace {

const std::string emptyCell = "\u2014";

}  // namespace

std::optional<double> readDouble(std::string_view text) {
  // A sign of its own is allowed before the digits, as in "+2"; from_chars takes only "-".
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string hoursTextOf(double hours) { return hoursText(reprText(JSON(hours))); }

Totals totals(const std::vector<Project>& projects, const Snapshot& snapshot) {
  Totals sum;
  for (const Project& project : projects) {
    const auto found = snapshot.projectTotals.find(project.name);
    if (found == snapshot.projectTotals.end()) continue;
    const Summary& summary = found->second;
    sum.hours += readDouble(summary.humanHours).value_or(0);
    sum.tokens += summary.allTokens();
    if (!summary.apiEquivalentUsd) continue;
    if (const auto usd = readDouble(*summary.apiEquivalentUsd)) {
      sum.apiUSD += *usd;
      sum.hasAPIUSD = true;
    }
  }
  return sum;
}

TotalsCells totalsCells(const Totals& totals, std::string_view locale) {
  TotalsCells cells{emptyCell, emptyCell, emptyCell};
  if (totals.hours > 0) cells.time = hoursTextOf(totals.hours);
  if (totals.tokens >= 1) cells.tokens = tokensText(totals.tokens, locale);
  if (totals.hasAPIUSD) {
    char fixed[64];
    std::snprintf(fixed, sizeof fixed, "%.2f", totals.apiUSD);
    cells.api = costText(fixed, "USD", locale);
  }
  return cells;
}

std::vector<Project> clientProjects(const Snapshot& snapshot, std::string_view client) {
  std::vector<Project> out;
  std::copy_if(snapshot.projects.begin(), snapshot.projects.end(), std::back_inserter(out),
               [client](const Project& project) { return project.client == client; });
  return out;
}

std::size_t projectsWithoutClient(const Snapshot& snapshot) {
  return static_cast<std::size_t>(std::count_if(snapshot.projects.begin(), snapshot.projects.end(),
                                                [](const Project& project) { return !project.client; }));
}

std::string clientSubtitle(std::size_t projects, bool selfClient) {
  std::string count = projects == 0   ? "No projects yet"
                      : projects == 1 ? "1 project"
                                      : std::to_string(projects) + " projects";
  return selfClient ? "Your own work \u00B7 " + count : count;
}

std::string projectSubtitle(const Project& project) {
  return project.githubRepo ? project.category() + " \u00B7 " + *project.githubRepo : project.category();
}

std::string noClientLinkText(std::size_t projects) {
  return std::to_string(projects) + " internal or personal " + (projects == 1 ? "project has" : "projects have") +
         " no client";
}

}  // namespace pendrel
