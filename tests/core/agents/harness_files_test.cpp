// H's file helpers: path pieces, the wildcard matcher, glob and file lists over a built tree, and whole JSON files.
#include "core/agents/harness_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/agents/log_files.h"
#include "core/engine/base/error.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;

TEST(HarnessPathTest, PiecesOnTheTextAlone) {
  struct Case {
    std::string path, name, parent, stem, suffix;
  };
  const Case cases[] = {
      {"/a/b/", "b", "/a", "b", ""},
      {"/a/b", "b", "/a", "b", ""},
      {"/a", "a", "/", "a", ""},
      {"/", "", "/", "", ""},
      {"name", "name", "", "name", ""},
      {"x/archive.tar.gz", "archive.tar.gz", "x", "archive.tar", ".gz"},
      {"/h/.bashrc", ".bashrc", "/h", ".bashrc", ""},
      {"/h/.", ".", "/h", ".", ""},
      {"/h/name.", "name.", "/h", "name", "."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(H::name(c.path), c.name) << c.path;
    EXPECT_EQ(H::parent(c.path), c.parent) << c.path;
    EXPECT_EQ(H::stem(c.path), c.stem) << c.path;
    EXPECT_EQ(H::suffix(c.path), c.suffix) << c.path;
  }
  EXPECT_EQ(H::parts("a/b"), (std::vector<std::string>{"/", "a", "b"}));
  EXPECT_EQ(H::parts("//a//b/"), (std::vector<std::string>{"/", "a", "b"}));
}

TEST(HarnessPathTest, WildcardMatcher) {
  struct Case {
    std::string name, pattern;
    bool matches;
  };
  const Case cases[] = {
      {"session-1.jsonl", "*.jsonl", true},  {"session-1.jsonl", "session-?.jsonl", true},
      {"session-1.jsonl", "*.JSONL", false}, {"", "*", true},
      {"", "?", false},                      {".hidden.json", "*.json", true},
      {"é.db", "?.db", true},                {"😀x", "??", true},
      {"abcabd", "*abd", true},              {"abcab", "*abd", false},
      {"a.jsonl.reset.1", "*.jsonl.reset.*", true},
      {"ab", "a**", true},                   {"ab", "a", false},
      {"a", "ab", false},
  };
  for (const Case& c : cases) EXPECT_EQ(H::matches(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

class HarnessTreeTest : public ::testing::Test {
 protected:
  HarnessTreeTest() {
    for (const char* file : {"root/a.json", "root/.hidden/b.json", "root/x/b/c.json", "root/x/b.json", "root/x/c.json",
                             "root/star*name?.json", "root/with blank/d.json", "elsewhere/e.json", "root/x/b.txt"}) {
      folder_.write(file, "{}");
    }
    fs::create_symlink(folder_ / "elsewhere", folder_ / "root/linked");
    fs::create_symlink(folder_ / "root/a.json", folder_ / "root/link.json");
  }

  std::vector<std::string> relative(const std::vector<std::string>& paths) const {
    std::vector<std::string> result;
    for (const std::string& path : paths) result.push_back(path.substr(folder_.path().size() + 1));
    return result;
  }

  test::TempFolder folder_;
  const std::string root_ = folder_ / "root";
};

TEST_F(HarnessTreeTest, RecursiveGlobTakesHiddenFoldersButNoLinkedOnes) {
  const auto found = relative(H::files({root_}, {"**/*.json"}));
  EXPECT_EQ(found, (std::vector<std::string>{"root/.hidden/b.json", "root/a.json", "root/star*name?.json",
                                             "root/with blank/d.json", "root/x/b/c.json", "root/x/b.json",
                                             "root/x/c.json"}));
  // Linked files are listed by glob but are not regular files by their own status.
  auto globbed = relative(H::glob(root_, "*.json"));
  std::sort(globbed.begin(), globbed.end());
  EXPECT_EQ(globbed, (std::vector<std::string>{"root/a.json", "root/link.json", "root/star*name?.json"}));
}

TEST_F(HarnessTreeTest, LiteralAndWildcardParts) {
  EXPECT_EQ(relative(H::glob(root_, "x/b")), std::vector<std::string>{"root/x/b"});
  EXPECT_EQ(relative(H::glob(root_, "x/b.json")), std::vector<std::string>{"root/x/b.json"});
  EXPECT_EQ(relative(H::glob(root_, "a.json/b")), std::vector<std::string>{});
  EXPECT_EQ(relative(H::glob(root_, "/linked//e.json")), std::vector<std::string>{"root/linked/e.json"});
  EXPECT_EQ(relative(H::glob(root_, "")), std::vector<std::string>{"root"});
  EXPECT_EQ(relative(H::files({root_}, {"with blank/*.json", "star\\*name?.json"})),
            std::vector<std::string>{"root/with blank/d.json"});
  // A pattern's "*" and "?" are wildcards even where a name holds them literally.
  EXPECT_EQ(relative(H::files({root_}, {"star*name?.json"})), std::vector<std::string>{"root/star*name?.json"});
  EXPECT_EQ(H::files({root_}, {"**"}), std::vector<std::string>{});
  // Two "**" parts reach files twice; the list holds each once.
  EXPECT_EQ(relative(H::files({root_}, {"**/**/c.json"})),
            (std::vector<std::string>{"root/x/b/c.json", "root/x/c.json"}));
  EXPECT_EQ(relative(H::files({root_ + "/a.json", folder_ / "missing", root_}, {"x/*.json"},
                              [](const std::string& path) { return path.ends_with("/c.json"); })),
            std::vector<std::string>{"root/x/b.json"});
}

TEST_F(HarnessTreeTest, RecursiveFoldersAreDepthFirstAndLinkFree) {
  auto folders = relative(H::recursiveFolders(root_));
  ASSERT_FALSE(folders.empty());
  EXPECT_EQ(folders.front(), "root");
  std::sort(folders.begin(), folders.end());
  EXPECT_EQ(folders, (std::vector<std::string>{"root", "root/.hidden", "root/with blank", "root/x", "root/x/b"}));
  EXPECT_EQ(H::children(folder_ / "missing"), std::vector<std::string>{});
  EXPECT_EQ(H::children(root_ + "/a.json"), std::vector<std::string>{});
}

TEST_F(HarnessTreeTest, ExistingFollowsLinksAndDropsDuplicates) {
  EXPECT_EQ(relative(H::existing({root_ + "/link.json", root_ + "/a.json", root_ + "/x", folder_ / "missing",
                                  root_ + "/x/c.json"})),
            (std::vector<std::string>{"root/link.json", "root/x/c.json"}));
}

TEST_F(HarnessTreeTest, EnvironmentRoots) {
  const std::vector<std::string> defaults{"/default/one", "/default/two"};
  struct Case {
    std::optional<std::string> value;
    std::vector<std::string> roots;
  };
  const Case cases[] = {
      {std::nullopt, defaults},
      {" , ,", defaults},
      {"/a, ,/b", {"/a", "/b"}},
      {"~/h", {folder_ / "home/h"}},
      {root_ + "," + root_ + "/x/..", {root_}},
  };
  test::ScopedVariable home("HOME", folder_ / "home");
  for (const Case& c : cases) {
    test::ScopedVariable variable("QUILL_TEST_ROOTS", c.value);
    EXPECT_EQ(H::envRoots("QUILL_TEST_ROOTS", defaults), c.roots) << c.value.value_or("(unset)");
  }
}

TEST_F(HarnessTreeTest, ReadJSON) {
  folder_.write("good.json", R"({"a": [1]})");
  folder_.write("bad.json", "{");
  EXPECT_EQ(H::readJSON(folder_ / "good.json"), JSON::parse(R"({"a": [1]})"));
  EXPECT_THROW(H::readJSON(folder_ / "bad.json"), EngineError);
  try {
    H::readJSON(folder_ / "missing.json");
    FAIL() << "a missing file was read";
  } catch (const Log::FileError& error) {
    EXPECT_EQ(error.kind(), Log::FileError::Kind::noSuchFile);
  }
  EXPECT_THROW(H::readJSON(root_), Log::FileError);
}

TEST_F(HarnessTreeTest, ReadJSONRefusesAnOversizedFileBeforeReadingIt) {
  // A sparse file: its size is past the limit without any bytes written.
  const std::string huge = folder_ / "huge.json";
  folder_.write("huge.json", "");
  ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(H::largestJSONFile) + 1), 0);
  try {
    H::readJSON(huge);
    FAIL() << "an oversized file was read";
  } catch (const Log::FileError& error) {
    EXPECT_EQ(error.kind(), Log::FileError::Kind::otherReadFailure);
    EXPECT_STREQ(error.what(), "file larger than 256 MiB");
  }
}

}  // namespace
}  // namespace pendrel
