// ResolvedFolders: remembered folder resolutions give exactly what resolving each path whole gives.
#include "core/agents/sync_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/engine/base/values.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;

TEST(ResolvedFoldersTest, SameAsWholeResolution) {
  test::TempFolder root;
  fs::create_directories(root / "real/a/b");
  fs::create_directories(root / "other");
  fs::create_directory_symlink(root / "real/a", root / "linked");
  fs::create_directory_symlink(root / "linked/b", root / "real/chain");
  std::ofstream(root / "real/a/b/s.jsonl") << "{}\n";
  std::ofstream(root / "other/t.jsonl") << "{}\n";
  fs::create_symlink(root / "other/t.jsonl", root / "real/a/b/link.jsonl");

  // Folders met before and after their linked twins, so that a remembered
  // resolution of one never stands in for the other.
  const std::string paths[] = {
      root / "real/a/b/s.jsonl",       root / "linked/b/s.jsonl",   root / "real/chain/s.jsonl",
      root / "real/a/b/link.jsonl",    root / "real/a/../a/b/s.jsonl", root / "real/a/b/../b/s.jsonl",
      root / "missing/deeper/x.jsonl", root / "other/t.jsonl",      root / "real//a/b/s.jsonl",
      root / "real/a/b/s.jsonl",       "/x.jsonl",
  };
  Sync::ResolvedFolders folders;
  for (const std::string& path : paths) {
    Log::FileStatus own;
    try {
      own = Log::status(path, false);
    } catch (const Log::FileError&) {
      // A file that is not there is resolved by name, as checkFile never gets this far.
    }
    EXPECT_EQ(folders.resolved(path, own), Values::resolvedPath(path)) << path;
  }
}

}  // namespace
}  // namespace pendrel
