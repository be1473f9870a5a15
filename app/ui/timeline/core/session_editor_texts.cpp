// The session editor's summary, shares and button texts.
#include "app/ui/timeline/core/session_editor_texts.h"

#include <algorithm>
#include <cmath>

#include "app/ui/timeline/core/editor_choices.h"
#include "app/ui/timeline/core/session_apps.h"

namespace pendrel::SessionEditor {

std::string share(double part, double whole) {
  if (!(whole > 0)) return {};
  return std::to_string(std::llround(part / whole * 100)) + " %";
}

Summary summary(const std::vector<const FocusRow*>& rows) {
  const FocusRow& first = *rows.front();
  const std::vector<App> found = apps(rows);
  double total = 0;
  for (const App& app : found) total += app.seconds;
  double end = first.endedAt;
  for (const FocusRow* row : rows) end = std::max(end, row->endedAt);
  const double span = (end - first.startedAt) / 1000;

  Summary out;
  if (first.project) {
    out.title = *first.project;
  } else {
    out.title = found.size() == 1 ? found.front().name : std::to_string(found.size()) + " apps";
  }
  out.client = first.client;
  for (const App& app : found) out.apps.push_back({clock(app.seconds), app.name, share(app.seconds, total)});
  out.total = clock(total);
  if (span - total >= 60) {
    // A total of 0 still shows the line, with 0 %.
    out.active = ActiveShare{"Active share of " + clock(span), share(total, span)};
  }
  return out;
}

std::string ignoreTitle(const std::vector<const FocusRow*>& rows) {
  return rows.front()->ignored ? "Restore entries" : "Ignore entries";
}

bool saveEnabled(const std::vector<const FocusRow*>& rows, const std::string& project) {
  return project != EditorChoices::pickerValue(rows.front()->project);
}

}  // namespace pendrel::SessionEditor
