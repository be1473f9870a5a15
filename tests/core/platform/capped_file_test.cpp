// CappedFile: the last bytes written, after a line that counts what was cut, whatever the pieces and the limit.
#include "core/platform/capped_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/files.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

TEST(CappedFileTest, KeepsTheLastBytesAfterTheCutNote) {
  struct Case {
    std::size_t limit;
    std::vector<std::string> pieces;
    std::string expected;
  };
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
  const std::vector<Case> cases{
      {100, {alphabet}, alphabet},
      {26, {alphabet}, alphabet},
      {25, {alphabet}, "[… 1 earlier bytes were cut …]\nbcdefghijklmnopqrstuvwxyz"},
      // A limit shorter than the note: the kept bytes move towards the end of the file.
      {3, {"ab", "cdefg", "h", "", "ijklmnopqrstuvwxyz"}, "[… 23 earlier bytes were cut …]\nxyz"},
      {10, std::vector<std::string>(26, "a"), "[… 16 earlier bytes were cut …]\naaaaaaaaaa"},
      {0, {alphabet}, "[… 26 earlier bytes were cut …]\n"},
  };
  test::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    folder.write("log", "earlier run\n");
    CappedFile file(folder / "log", c.limit);
    ASSERT_TRUE(file.valid());
    for (const std::string& piece : c.pieces) file.write(piece);
    file.finish();
    EXPECT_EQ(readRegularFile(folder / "log"), c.expected);
  }
  EXPECT_FALSE(CappedFile(folder / "missing/log", 10).valid());
}

}  // namespace
}  // namespace pendrel
