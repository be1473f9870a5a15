// SessionEditor's shared pieces: the per-app time of a run of rows and the clock text of seconds.
#pragma once

#include <string>
#include <vector>

#include "app/model/core/timeline_records.h"

namespace pendrel::SessionEditor {

// One app of a session and the recorded seconds of its rows.
struct App {
  std::string name;
  double seconds = 0;

  friend bool operator==(const App&, const App&) = default;
};

// The rows grouped by display name, each with its rows' summed seconds,
// largest first; equal seconds keep the order in which the apps first appear.
std::vector<App> apps(const std::vector<const FocusRow*>& rows);

// "%d:%02d:%02d" of the seconds rounded half away from zero: 3725.4 gives "1:02:05".
std::string clock(double seconds);

}  // namespace pendrel::SessionEditor
