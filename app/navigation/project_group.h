// ProjectGroup: one collapsible group of projects in the main window's sidebar.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/model/core/activity_records.h"

namespace pendrel {

// One client's projects (title and client both the client's name), or the
// projects of one kind without a client (title the kind's category label).
struct ProjectGroup {
  std::string title;
  std::optional<std::string> client;
  std::vector<Project> projects;

  // "client:" and the client, else "kind:" and the title: the sidebar remembers
  // collapsed groups by it, so a client named like a category never collides.
  std::string id() const { return client ? "client:" + *client : "kind:" + title; }
};

}  // namespace pendrel
