// Totals: the time, tokens and API value of a list of projects, and the texts of the Clients, Projects and client pages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/activity_records.h"

namespace pendrel {

struct Snapshot;

// Summed in floating point: these sums feed the display only, where a cent
// of difference from exact bills is accepted.
struct Totals {
  double hours = 0;
  std::int64_t tokens = 0;
  double apiUSD = 0;
  // At least one summed project had a readable API value, so a zero sum reads as $0.00 and not "—".
  bool hasAPIUSD = false;
};

// The three cell texts of a totals row or of the client page's stats strip.
struct TotalsCells {
  std::string time;
  std::string tokens;
  std::string api;
};

// The number a whole text writes, read as a double ("1.5", "+2", "1e3");
// nothing for any other text.
std::optional<double> readDouble(std::string_view text);

// hoursText of the shortest decimal text that reads back as the same number of hours.
std::string hoursTextOf(double hours);

// The projects' summaries of the period summed; a project without one adds nothing.
Totals totals(const std::vector<Project>& projects, const Snapshot& snapshot);

// "—" for an empty cell: no time, fewer than one token, no API value.
TotalsCells totalsCells(const Totals& totals, std::string_view locale);

// The projects whose client is exactly `client`, in snapshot order.
std::vector<Project> clientProjects(const Snapshot& snapshot, std::string_view client);

// The number of the snapshot's projects without a client.
std::size_t projectsWithoutClient(const Snapshot& snapshot);

// A client row's subtitle: "No projects yet", "1 project", "3 projects",
// after "Your own work · " for the user's own client.
std::string clientSubtitle(std::size_t projects, bool selfClient);

// A project row's subtitle: its category, then " · " and its repository when linked.
std::string projectSubtitle(const Project& project);

// The Clients page's link to the projects without a client:
// "1 internal or personal project has no client", "2 … projects have no client".
std::string noClientLinkText(std::size_t projects);

}  // namespace pendrel
