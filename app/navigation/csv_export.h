// The CSV export of the shown period: its command, the offered file name, and its busy text and notice.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/snapshot.h"
#include "app/navigation/page.h"

namespace pendrel::CSVExport {

inline constexpr std::string_view busy = "Exporting CSV…";
inline constexpr std::string_view notice = "CSV exported";
inline constexpr std::string_view prompt = "Export";

// The export command over the snapshot's days, narrowed to the project or
// client whose page is shown; every other page exports all work.
std::vector<std::string> arguments(const Snapshot& shown, const std::optional<Page>& page);

// "Quillfen-" followed by the first exported day and ".csv".
std::string fileName(const Snapshot& shown);

}  // namespace pendrel::CSVExport
