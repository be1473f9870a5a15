// Sheet rules: the body's height cap and the texts the sheet kit derives, free of any toolkit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pendrel::SheetRules {

// The screen height assumed when there is no screen.
inline constexpr double fallbackScreenHeight = 800;

// The tallest a sheet's body may grow before it scrolls: 250 less than the
// smaller of the host window and the screen's visible area, never below 200.
// No screen counts as 800 high; no host window counts as the screen.
double bodyHeightLimit(std::optional<double> hostHeight, std::optional<double> screenHeight);

// The body's height: its content's, up to the limit above.
double bodyHeight(double contentHeight, std::optional<double> hostHeight, std::optional<double> screenHeight);

// A command as a copy row shows it on one line: each backslash continuation
// (" \\\n  ") becomes one space, then every other line feed does.
std::string copyRowText(std::string_view command);

// The accessible label of a step's badge, with "%1" standing for the step
// number: "Step %1", or "Step %1, done" once the step is done.
const char* stepLabelFormat(bool done);

}  // namespace pendrel::SheetRules
