// The CSV export of the shown period: the file is asked for, then the export command's output is written there.
#pragma once

#include <QString>

#include <string>

namespace pendrel {

class Dashboard;
struct Snapshot;

// Asks for the file in a modal save dialog offering "Quillfen-<first day>.csv";
// the range and the page's filter are taken now. A cancelled dialog changes
// nothing. Otherwise, under the busy text "Exporting CSV…", the export runs
// through the model and its bytes replace the file whole, or, when the write
// fails, leave the file as it was and show the error; success shows "CSV exported".
void exportCSV(Dashboard& dashboard, const Snapshot& snapshot);

// Replaces the file with the bytes whole, through a temporary beside it, or
// leaves it as it was; throws the file system's description on failure.
void writeExport(const QString& path, const std::string& bytes);

}  // namespace pendrel
