// Log's file functions: transcript ids, path order, the transcript walk and the status calls with their error kinds.
#include "core/agents/log_files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

TEST(LogFilesTest, TranscriptID) {
  const std::pair<std::string, std::string> cases[] = {
      {"/p/rollout-1.jsonl.zst", "rollout-1"},
      {"/p/a.jsonl", "a"},
      {"a.json", "a.json"},
      {"/p/a.zst", "a"},
      {"/p/a.jsonl.zstd", "a.jsonl.zstd"},
      {"/p.jsonl/x", "x"},
      {"/p/.jsonl", ""},
  };
  for (const auto& [path, id] : cases) EXPECT_EQ(Log::transcriptID(path), id) << path;
}

TEST(LogFilesTest, PathLess) {
  struct Case {
    std::string a;
    std::string b;
    bool less;
  };
  const Case cases[] = {
      {"/a/b", "/a/b/c", true},
      {"/a/b/c", "/a/b", false},
      {"/a/B", "/a/a", true},
      {"/x/a/z", "/x/b", true},
      {"/x/a", "/x/a-b", true},
      // "-" sorts before "/" by code point, but components compare whole.
      {"/x/a-b", "/x/a/b", false},
      {"//a///b", "/a/b", false},
      {"/a/b", "//a///b", false},
      {"/é", "/z", false},
      {"/z", "/é", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Log::pathLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

// One tree with every case the walk tells apart.
TEST(LogFilesTest, TranscriptWalk) {
  test::TempFolder t;
  t.write("home/sessions/2025/01/s.jsonl", "");
  t.write("home/sessions/2025/01/s.jsonl.zst", "");
  t.write("home/sessions/2025/01/only.jsonl.zst", "");
  t.write("home/sessions/2025/01/notes.json", "");
  t.write("home/sessions/.hidden/h.jsonl", "");
  t.write("home/sessions/B.jsonl", "");
  t.write("home/sessions/a.jsonl", "");
  // The same key under a second folder of the same parent is left out.
  t.write("home/archived_sessions/2025/01/s.jsonl", "");
  t.write("home/archived_sessions/a.jsonl.zst", "");
  t.write("home/archived_sessions/kept.jsonl", "");
  // Links: to a file (left out), to a folder (not entered).
  t.write("elsewhere/linked.jsonl", "");
  t.write("elsewhere/deep/inner.jsonl", "");
  fs::create_symlink(t / "elsewhere/linked.jsonl", t / "home/sessions/t.jsonl");
  fs::create_directory_symlink(t / "elsewhere/deep", t / "home/sessions/deep");
  ASSERT_EQ(mkfifo((t / "home/sessions/fifo.jsonl").c_str(), 0600), 0);

  const Paths found = Log::transcriptFiles(
      {t / "missing", t / "home/sessions", t / "home/archived_sessions", t / "elsewhere/linked.jsonl"});
  EXPECT_EQ(found, (Paths{
                       t / "home/archived_sessions/kept.jsonl",
                       t / "home/sessions/.hidden/h.jsonl",
                       t / "home/sessions/2025/01/only.jsonl.zst",
                       t / "home/sessions/2025/01/s.jsonl",
                       t / "home/sessions/B.jsonl",
                       t / "home/sessions/a.jsonl",
                   }));
}

// Path order, not text order: a folder's files come at the folder's place
// ("-" and "." sort before "/" as text), and the runs of several folders
// interleave (a folder inside another has keys of its own, so its files come twice).
TEST(LogFilesTest, TranscriptWalkInPathOrder) {
  test::TempFolder t;
  for (const char* name : {"z/a-b.jsonl", "z/a/x.jsonl", "z/a.b/y.jsonl.zst", "z/a/b/c.jsonl", "z/A.jsonl",
                           "m/a0.jsonl", "m/zz/q.jsonl"}) {
    t.write(name, "");
  }
  EXPECT_EQ(Log::transcriptFiles({t / "z", t / "m", t / "z/a"}), (Paths{
                                                                      t / "m/a0.jsonl",
                                                                      t / "m/zz/q.jsonl",
                                                                      t / "z/A.jsonl",
                                                                      t / "z/a/b/c.jsonl",
                                                                      t / "z/a/b/c.jsonl",
                                                                      t / "z/a/x.jsonl",
                                                                      t / "z/a/x.jsonl",
                                                                      t / "z/a-b.jsonl",
                                                                      t / "z/a.b/y.jsonl.zst",
                                                                  }));
}

// Folders with different parents keep files of the same relative name.
TEST(LogFilesTest, KeysDifferByParentFolder) {
  test::TempFolder t;
  t.write("one/projects/x.jsonl", "");
  t.write("two/projects/x.jsonl.zst", "");
  EXPECT_EQ(Log::transcriptFiles({t / "two/projects", t / "one/projects", t / "one/projects"}),
            (Paths{t / "one/projects/x.jsonl", t / "two/projects/x.jsonl.zst"}));
}

TEST(LogFilesTest, StatusTests) {
  test::TempFolder t;
  const std::string file = t.write("f", "x");
  fs::create_symlink(file, t / "link");
  fs::create_symlink(t / "gone", t / "dangling");
  struct Case {
    std::string path;
    bool exists, directory, regular, regularFollowing;
  };
  const Case cases[] = {
      {file, true, false, true, true},
      {t / "link", true, false, false, true},
      {t / "dangling", false, false, false, false},
      {t.path(), true, true, false, false},
      {t / "missing", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Log::exists(c.path), c.exists);
    EXPECT_EQ(Log::isDirectory(c.path), c.directory);
    EXPECT_EQ(Log::isRegularFile(c.path), c.regular);
    EXPECT_EQ(Log::isRegularFileFollowing(c.path), c.regularFollowing);
  }
}

TEST(LogFilesTest, SignatureAndModifiedTime) {
  test::TempFolder t;
  const std::string file = t.write("f", "hello");
  const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 123456789}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(Log::signature(file), "5:1700000000123456789:" + std::to_string(info.st_ino));
  EXPECT_DOUBLE_EQ(Log::modified(file), 1700000000.123456789);
  fs::create_symlink(file, t / "link");
  EXPECT_EQ(Log::signature(t / "link"), Log::signature(file));
}

TEST(LogFilesTest, StatusFailuresByKind) {
  test::TempFolder t;
  const std::string file = t.write("f", "x");
  struct Case {
    std::string path;
    Log::FileError::Kind kind;
    int error;
  };
  std::vector<Case> cases = {
      {t / "missing", Log::FileError::Kind::noSuchFile, ENOENT},
      {file + "/below", Log::FileError::Kind::otherReadFailure, ENOTDIR},
      {t / std::string(5000, 'n'), Log::FileError::Kind::otherReadFailure, ENAMETOOLONG},
  };
  // Permission checks do not bind root.
  if (geteuid() != 0) {
    t.write("locked/f", "x");
    ASSERT_EQ(chmod((t / "locked").c_str(), 0), 0);
    cases.push_back({t / "locked/f", Log::FileError::Kind::noPermission, EACCES});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.substr(0, 100));
    try {
      Log::signature(c.path);
      ADD_FAILURE() << "no error";
    } catch (const Log::FileError& error) {
      EXPECT_EQ(error.kind(), c.kind);
      EXPECT_EQ(error.error(), c.error);
    }
    try {
      Log::modified(c.path);
      ADD_FAILURE() << "no error";
    } catch (const Log::FileError& error) {
      EXPECT_EQ(error.kind(), Log::FileError::Kind::noSuchFile);
    }
  }
}

}  // namespace
}  // namespace pendrel
