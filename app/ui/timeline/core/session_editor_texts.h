// SessionEditor's texts: a run of recorded blocks, its apps with clocks and shares, its active share and its buttons.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/model/core/timeline_records.h"

namespace pendrel::SessionEditor {

// One app line: its clock, its name and its share of the recorded time.
struct AppLine {
  std::string clock;
  std::string name;
  std::string share;

  friend bool operator==(const AppLine&, const AppLine&) = default;
};

// "Active share of " and the span's clock, and the recorded share of the span.
struct ActiveShare {
  std::string label;
  std::string share;

  friend bool operator==(const ActiveShare&, const ActiveShare&) = default;
};

// What the editor shows of a session; the first row decides the title and the client.
struct Summary {
  std::string title;
  std::optional<std::string> client;
  std::vector<AppLine> apps;
  // The clock of all recorded time.
  std::string total;
  // Only when the rows leave a minute or more of their span unrecorded.
  std::optional<ActiveShare> active;
};
// `rows` is not empty and in the calendar's order.
Summary summary(const std::vector<const FocusRow*>& rows);

// The part's percentage of the whole, rounded half away from zero, and " %";
// the empty text when the whole is not above 0.
std::string share(double part, double whole);

// "Restore entries" when the first row is ignored, else "Ignore entries".
std::string ignoreTitle(const std::vector<const FocusRow*>& rows);
// "Save" needs a project other than the first row's.
bool saveEnabled(const std::vector<const FocusRow*>& rows, const std::string& project);

}  // namespace pendrel::SessionEditor
