// Bounded reads of regular files: what a planted pipe, device, folder or oversized file gives.
#include "core/platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

int openError(const std::string& path) {
  try {
    openRegularFile(path);
    return 0;
  } catch (const std::system_error& error) {
    return error.code().value();
  }
}

TEST(FilesTest, OnlyRegularFilesOpen) {
  test::TempFolder folder;
  const std::string file = folder.write("file.txt", "text");
  const std::string pipe = folder / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", (folder / "zero").c_str()), 0);
  const std::pair<std::string, int> cases[] = {
      {file, 0},
      // A pipe with no writer would block a plain open for good.
      {pipe, EINVAL},
      {folder / "zero", EINVAL},
      {folder.path(), EISDIR},
      {folder / "missing", ENOENT},
  };
  for (const auto& [path, error] : cases) EXPECT_EQ(openError(path), error) << path;
}

TEST(FilesTest, WholeReadsStopAtTheLimit) {
  test::TempFolder folder;
  const std::string file = folder.write("file.txt", "12345");
  EXPECT_EQ(readRegularFile(file, 5), "12345");
  EXPECT_EQ(readRegularFile(file, 4), std::nullopt);
  EXPECT_EQ(readRegularFile(folder.write("empty", ""), 0), "");
  EXPECT_EQ(readRegularFile("/dev/zero"), std::nullopt);
}

TEST(FilesTest, TextMustBeUTF8) {
  test::TempFolder folder;
  EXPECT_EQ(readUTF8File(folder.write("good", "caf\xc3\xa9")), "caf\xc3\xa9");
  EXPECT_EQ(readUTF8File(folder.write("bad", "caf\xe9")), std::nullopt);
}

}  // namespace
}  // namespace pendrel
