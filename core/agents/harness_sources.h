// Harnesses: the seventeen further agents, where each keeps its history, how its files are listed, and their sources.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/agents/import.h"

namespace pendrel::Harnesses {

// (id, display name) of every harness.
const std::vector<std::pair<std::string, std::string>>& names();
// The editor folders under which the Cline extension keeps its storage.
const std::vector<std::string>& editors();
// US dollars per AI unit.
inline constexpr double usdPerAIU = 0.01;
// Cost ticks per US dollar.
inline constexpr double grokTicksPerUSD = 1e10;

// Root folders from each harness's variable, else its defaults.
std::vector<std::string> ampRoots();
std::vector<std::string> droidRoots();
std::vector<std::string> codebuffRoots();
std::vector<std::string> clineRoots();
std::vector<std::string> piRoots();
std::vector<std::string> openclawRoots();
std::vector<std::string> kimiRoots();
std::vector<std::string> qwenRoots();
std::vector<std::string> copilotRoots();
std::vector<std::string> geminiRoots();
// Each root's "conversations" folder when it has one.
std::vector<std::string> antigravityRoots();
std::vector<std::string> grokRoots();
std::vector<std::string> dshRoots();

// The database files that exist.
std::vector<std::string> hermesDatabases();
std::vector<std::string> gooseDatabases();
std::vector<std::string> kiloDatabases();
std::vector<std::string> zcodeDatabases();

// The files to read under the roots.
std::vector<std::string> clineFiles(const std::vector<std::string>& roots);
std::vector<std::string> openclawFiles(const std::vector<std::string>& roots);
std::vector<std::string> kimiFiles(const std::vector<std::string>& roots);
std::vector<std::string> qwenFiles(const std::vector<std::string>& roots);
// One log per session folder: the highest version, a plain file over a compressed one of the same version.
std::vector<std::string> dshFiles(const std::vector<std::string>& roots);

// The harness ids in the order the import reads them.
const std::vector<std::string>& readingOrder();

// Where one harness's history lies: the folders it reports and its lister.
// File harnesses list afresh on every call; database harnesses list the
// databases found when the listing was made.
struct Listing {
  std::vector<std::string> directories;
  FileSource::Lister files;
  bool database = false;
};
// The listing of a harness id of readingOrder(); the environment is read now.
Listing listing(const std::string& id);

// The sources of the harnesses whose readers exist, in readingOrder().
std::vector<FileSource> fileSources();

}  // namespace pendrel::Harnesses
