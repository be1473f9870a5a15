// Session apps and clock texts.
#include "app/ui/timeline/core/session_apps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "app/ui/timeline/core/row_values.h"

namespace pendrel::SessionEditor {

std::vector<App> apps(const std::vector<const FocusRow*>& rows) {
  std::vector<App> out;
  std::unordered_map<std::string, std::size_t> index;
  for (const FocusRow* row : rows) {
    std::string name = RowValues::appName(*row);
    const auto [at, added] = index.try_emplace(name, out.size());
    if (added) out.push_back({std::move(name), 0});
    out[at->second].seconds += row->seconds();
  }
  std::stable_sort(out.begin(), out.end(), [](const App& a, const App& b) { return a.seconds > b.seconds; });
  return out;
}

std::string clock(double seconds) {
  const long long s = std::llround(seconds);
  char text[64];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 - 60 * (s / 3600), s % 60);
  return text;
}

}  // namespace pendrel::SessionEditor
