// ResolvedFolders: remembered folder resolutions and statuses through an open folder give exactly what the whole path gives.
#include "core/agents/sync_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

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
  fs::create_directories(root / "real/n1/n2");
  std::ofstream(root / "real/n1/n2/x.jsonl") << "{}\n";
  std::ofstream(root / "real/n1/y.jsonl") << "{}\n";
  std::ofstream(root / "other/t.jsonl") << "{}\n";
  fs::create_symlink(root / "other/t.jsonl", root / "real/a/b/link.jsonl");

  // Folders met before and after their linked twins, so that a remembered
  // resolution of one never stands in for the other.
  const std::string paths[] = {
      root / "real/a/b/s.jsonl",       root / "linked/b/s.jsonl",   root / "real/chain/s.jsonl",
      root / "real/a/b/link.jsonl",    root / "real/a/../a/b/s.jsonl", root / "real/a/b/../b/s.jsonl",
      root / "missing/deeper/x.jsonl", root / "other/t.jsonl",      root / "real//a/b/s.jsonl",
      root / "real/a/b/s.jsonl",       "/x.jsonl",
      // A new folder resolves its parents first; a file in one of those comes next, then two of one folder.
      root / "real/n1/n2/x.jsonl",     root / "real/n1/y.jsonl",    root / "real/a/b/s.jsonl",
      root / "real/a/b/link.jsonl",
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

TEST(ResolvedFoldersTest, StatusThroughTheFolderIsTheWholePathsStatus) {
  test::TempFolder root;
  fs::create_directories(root / "a/b");
  std::ofstream(root / "a/b/s.jsonl") << "{}\n";
  std::ofstream(root / "a/b/t.jsonl") << "{}{}\n";
  std::ofstream(root / "a/f.jsonl") << "{}\n";
  fs::create_symlink(root / "a/b/s.jsonl", root / "a/b/link.jsonl");
  fs::create_symlink(root / "a/b/gone.jsonl", root / "a/b/dangling.jsonl");
  fs::create_directory_symlink(root / "a/b", root / "a/linked");

  // Files of one folder in a row, a folder met again, and every way of failing.
  const std::string paths[] = {
      root / "a/b/s.jsonl",       root / "a/b/t.jsonl",        root / "a/b/link.jsonl",   root / "a/b/dangling.jsonl",
      root / "a/b/missing.jsonl", root / "a/f.jsonl",          root / "a/b/s.jsonl",      root / "a/linked/t.jsonl",
      root / "a/linked",          root / "missing/s.jsonl",    root / "missing/t.jsonl",  root / "a/f.jsonl/s.jsonl",
      root / "a/b/",              root / "a/b/../f.jsonl",     "/",
  };
  Sync::ResolvedFolders folders;
  for (const std::string& path : paths) {
    std::optional<Log::FileStatus> whole;
    std::optional<Log::FileError> wholeError;
    try {
      whole = Log::status(path, false);
    } catch (const Log::FileError& error) {
      wholeError = error;
    }
    try {
      const Log::FileStatus through = folders.ownStatus(path);
      ASSERT_TRUE(whole) << path << " fails whole: " << wholeError->what();
      EXPECT_EQ(through.signature(), whole->signature()) << path;
      EXPECT_EQ(through.link, whole->link) << path;
    } catch (const Log::FileError& error) {
      ASSERT_TRUE(wholeError) << path << " fails only through its folder: " << error.what();
      EXPECT_EQ(error.kind(), wholeError->kind()) << path;
      EXPECT_EQ(error.error(), wholeError->error()) << path;
      EXPECT_STREQ(error.what(), wholeError->what()) << path;
    }
  }
}

}  // namespace
}  // namespace pendrel
