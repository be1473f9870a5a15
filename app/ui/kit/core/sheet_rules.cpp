// The sheet body's height cap, the copy row's shown text and the step labels.
#include "app/ui/kit/core/sheet_rules.h"

#include <algorithm>

namespace pendrel::SheetRules {

namespace {

constexpr double margin = 250;
constexpr double floorHeight = 200;

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::string result;
  result.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t found; (found = text.find(from, start)) != std::string::npos; start = found + from.size()) {
    result.append(text, start, found - start);
    result.append(to);
  }
  result.append(text, start);
  text = std::move(result);
}

}  // namespace

double bodyHeightLimit(std::optional<double> hostHeight, std::optional<double> screenHeight) {
  const double screen = screenHeight.value_or(fallbackScreenHeight);
  const double host = hostHeight.value_or(screen);
  return std::max(floorHeight, std::min(host, screen) - margin);
}

double bodyHeight(double contentHeight, std::optional<double> hostHeight, std::optional<double> screenHeight) {
  return std::min(bodyHeightLimit(hostHeight, screenHeight), contentHeight);
}

std::string copyRowText(std::string_view command) {
  std::string shown(command);
  replaceAll(shown, " \\\n  ", " ");
  replaceAll(shown, "\n", " ");
  return shown;
}

const char* stepLabelFormat(bool done) { return done ? "Step %1, done" : "Step %1"; }

}  // namespace pendrel::SheetRules
