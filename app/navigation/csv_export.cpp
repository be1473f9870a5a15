// The export command and file name, both fixed from the snapshot when the file is asked for.
#include "app/navigation/csv_export.h"

#include "app/model/core/command_arguments.h"

namespace pendrel::CSVExport {

std::vector<std::string> arguments(const Snapshot& shown, const std::optional<Page>& page) {
  CommandArguments command({"export"});
  command.option("--start", shown.start).option("--end", shown.endExclusive);
  if (page && page->kind == Page::Kind::project) command.option("--project", page->name);
  if (page && page->kind == Page::Kind::client) command.option("--client", page->name);
  return command.vector();
}

std::string fileName(const Snapshot& shown) { return "Quillfen-" + shown.start + ".csv"; }

}  // namespace pendrel::CSVExport
