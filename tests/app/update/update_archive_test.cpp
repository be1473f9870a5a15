// Unpacking a release archive and checking its copy: what is refused, what is repaired, and which copy is taken.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/update/update_installer.h"
#include "tests/app/update/release_fixture.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;
using UpdateInstaller::Failure;

struct Unpacked {
  std::optional<std::string> failure;
  std::string staged;
};

// Archives the tree that `build` makes in a folder of its own, unpacks it and reports the outcome.
template <class Build>
Unpacked unpack(const test::TempFolder& temp, Build build, const std::vector<std::string>& tarArguments = {},
                std::uint64_t limit = UpdateInstaller::unpackLimit) {
  fs::create_directories(temp / "tree");
  build(temp, temp / "tree");
  test::makeArchive(temp / "tree", temp / "release.tar.gz", tarArguments);
  fs::create_directories(temp / "stage");
  Unpacked result{std::nullopt, temp / "stage/Quillfen"};
  try {
    UpdateInstaller::unpackCopy(temp / "release.tar.gz", temp / "stage/unpack", result.staged,
                                Release::currentArchitecture(), limit);
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), Failure::Kind::image) << failure.what();
    result.failure = failure.what();
  }
  return result;
}

TEST(UpdateArchiveTest, TheFirstFolderWithOurIdentifierIsStagedAndTheRestLeftBehind) {
  test::TempFolder temp;
  const auto result = unpack(temp, [](const test::TempFolder& t, const std::string& tree) {
    test::makeCopy(t, tree + "/A-Quillfen", "2.0", "com.example.other");
    test::makeCopy(t, tree + "/B-Quillfen", "2.0");
    test::makeCopy(t, tree + "/C-Quillfen", "3.0");
    fs::create_symlink("Quillfen", tree + "/B-Quillfen/bin/quillfen");
  });
  ASSERT_FALSE(result.failure) << *result.failure;
  EXPECT_EQ(Release::info(result.staged)->version, "2.0");
  EXPECT_TRUE(fs::is_symlink(result.staged + "/bin/quillfen"));
  EXPECT_FALSE(fs::exists(temp / "stage/unpack"));
}

TEST(UpdateArchiveTest, SetIdBitsAreCleared) {
  test::TempFolder temp;
  const auto result = unpack(temp, [](const test::TempFolder& t, const std::string& tree) {
    test::makeCopy(t, tree + "/Quillfen", "2.0");
    t.write("tree/Quillfen/bin/helper", "#!/bin/sh\n", 0755);
    ASSERT_EQ(::chmod((tree + "/Quillfen/bin/helper").c_str(), 06755), 0);
  });
  ASSERT_FALSE(result.failure) << *result.failure;
  struct stat status {};
  ASSERT_EQ(::stat((result.staged + "/bin/helper").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0755u);
}

TEST(UpdateArchiveTest, ArchivesHoldingMoreThanACopyOfQuillfenAreRefused) {
  using Build = std::function<void(const test::TempFolder&, const std::string&)>;
  struct Case {
    const char* name;
    Build build;
    std::vector<std::string> tarArguments;
    std::string failure;
  };
  const std::string prefix = "The installer couldn't be opened. ";
  const Case cases[] = {
      {"another product under our name",
       [](const auto& t, const auto& tree) { test::makeCopy(t, tree + "/Quillfen", "2.0", "com.example.other"); },
       {}, prefix + "It doesn't contain Quillfen."},
      {"no program",
       [](const auto& t, const auto& tree) {
         test::makeCopy(t, tree + "/Quillfen", "2.0");
         fs::remove(tree + "/Quillfen/bin/Quillfen");
       },
       {}, prefix + "It doesn't contain Quillfen."},
      {"another architecture",
       [](const auto& t, const auto& tree) {
         test::makeCopy(t, tree + "/Quillfen", "2.0", std::string(Release::identifier), "linux-sparc");
       },
       {}, prefix + "It's built for linux-sparc, not " + Release::currentArchitecture() + "."},
      {"a link out of the tree",
       [](const auto& t, const auto& tree) {
         test::makeCopy(t, tree + "/Quillfen", "2.0");
         fs::create_symlink("../../../outside", tree + "/Quillfen/share/escape");
       },
       {}, prefix + "It holds Quillfen/share/escape, which isn't a file, a folder or a link inside it."},
      {"a link back out through an inner link",
       [](const auto& t, const auto& tree) {
         test::makeCopy(t, tree + "/Quillfen", "2.0");
         fs::create_symlink("..", tree + "/Quillfen/share/up");
         fs::create_symlink("../share/up/../..", tree + "/Quillfen/bin/away");
       },
       {}, prefix + "It holds Quillfen/bin/away, which isn't a file, a folder or a link inside it."},
      {"an absolute link",
       [](const auto& t, const auto& tree) {
         test::makeCopy(t, tree + "/Quillfen", "2.0");
         fs::create_symlink("/etc/passwd", tree + "/Quillfen/share/passwd");
       },
       {}, prefix + "It holds Quillfen/share/passwd, which isn't a file, a folder or a link inside it."},
      {"a named pipe",
       [](const auto& t, const auto& tree) {
         test::makeCopy(t, tree + "/Quillfen", "2.0");
         ASSERT_EQ(::mkfifo((tree + "/Quillfen/bin/pipe").c_str(), 0600), 0);
       },
       {}, prefix + "It holds Quillfen/bin/pipe, which isn't a file, a folder or a link inside it."},
  };
  for (const auto& c : cases) {
    test::TempFolder temp;
    const auto result = unpack(temp, c.build, c.tarArguments);
    EXPECT_EQ(result.failure.value_or("staged"), c.failure) << c.name;
    EXPECT_FALSE(fs::exists(result.staged)) << c.name;
  }
}

TEST(UpdateArchiveTest, AnArchiveListedPastTheBoundIsRefusedBeforeAnythingIsWritten) {
  // A copy is six entries of a block each (four folders, two small files); each case adds share/payload and more.
  constexpr std::uint64_t block = 4096;
  constexpr std::uint64_t mib = std::uint64_t{1} << 20;
  struct Case {
    const char* name;
    std::function<void(const std::string& copy)> add;
    std::vector<std::string> tarArguments;
    std::uint64_t limit;
    std::optional<std::string> failure;
  };
  const auto payload = [](std::uint64_t size) {
    return [size](const std::string& copy) { fs::resize_file(copy + "/share/payload", size); };
  };
  const std::string tooLarge = "The installer couldn't be opened. It would unpack to more than ";
  const Case cases[] = {
      {"up to the bound", payload((mib / block - 6) * block), {}, mib, std::nullopt},
      {"a byte past it", payload((mib / block - 6) * block + 1), {}, mib, tooLarge + "1 MiB."},
      {"many empty files",
       [](const std::string& copy) {
         for (int i = 0; i < 300; ++i) std::ofstream(copy + "/share/empty-" + std::to_string(i));
       },
       {}, mib, tooLarge + "1 MiB."},
      // Holes take nothing in the archive, but tar writes them out in full.
      {"a sparse file of 1.5 GiB", payload(3 * (std::uint64_t{1} << 29)), {"--sparse"}, UpdateInstaller::unpackLimit,
       tooLarge + "1 GiB."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    // Left from an earlier attempt: a refusal comes before the unpack folder is made afresh.
    temp.write("stage/unpack/earlier", "kept");
    const auto result = unpack(
        temp,
        [&](const test::TempFolder& t, const std::string& tree) {
          test::makeCopy(t, tree + "/Quillfen", "2.0");
          std::ofstream(tree + "/Quillfen/share/payload");
          c.add(tree + "/Quillfen");
        },
        c.tarArguments, c.limit);
    EXPECT_EQ(result.failure, c.failure);
    EXPECT_EQ(fs::exists(result.staged), !c.failure);
    EXPECT_EQ(fs::exists(temp / "stage/unpack/earlier"), c.failure.has_value());
  }
}

TEST(UpdateArchiveTest, AMemberNamedOutOfTheTreeIsRefusedByTarAndWritesNothingOutside) {
  test::TempFolder temp;
  const auto result = unpack(
      temp,
      [](const test::TempFolder& t, const std::string& tree) {
        test::makeCopy(t, tree + "/Quillfen", "2.0");
        t.write("tree/x", "planted");
      },
      {"--transform", "s,^x$,../x,"});
  ASSERT_TRUE(result.failure);
  EXPECT_NE(result.failure->find("Member name contains '..'"), std::string::npos) << *result.failure;
  EXPECT_FALSE(fs::exists(temp / "stage/x"));
  EXPECT_FALSE(fs::exists(result.staged));
}

TEST(UpdateArchiveTest, AFileThatIsNoArchiveFailsWithTarsOwnWords) {
  test::TempFolder temp;
  temp.write("release.tar.gz", "not an archive");
  fs::create_directories(temp / "stage");
  try {
    UpdateInstaller::unpackCopy(temp / "release.tar.gz", temp / "stage/unpack", temp / "stage/Quillfen",
                                Release::currentArchitecture());
    ADD_FAILURE() << "unpacked";
  } catch (const Failure& failure) {
    const std::string text = failure.what();
    EXPECT_EQ(text.rfind("The installer couldn't be opened. ", 0), 0u) << text;
    EXPECT_NE(text.find("gzip"), std::string::npos) << text;
  }
}

TEST(UpdateArchiveTest, TheStagedCopyMustBeTheAnnouncedVersionAndNewer) {
  struct Case {
    const char* name;
    std::optional<std::string> copyVersion;
    std::string feedVersion;
    std::vector<std::string> keys;
    std::optional<std::string> failure;
  };
  const std::vector<std::string> keys = {"AAAA"};
  const Case cases[] = {
      {"newer", "2.0", "2.0", keys, std::nullopt},
      {"written with a v", "v2.0", "2.0", keys, "The download contains version v2.0, not 2.0."},
      {"no version", std::nullopt, "2.0", keys, "The download contains version , not 2.0."},
      {"the running version", "1.0", "1.0", keys, "Version 1.0 isn't newer than 1.0."},
      {"older", "0.9", "0.9", keys, "Version 0.9 isn't newer than 1.0."},
      {"an unsigned build", "2.0", "2.0", {}, "The new version didn't pass the security check. This copy isn't signed."},
  };
  for (const auto& c : cases) {
    test::TempFolder temp;
    if (c.copyVersion) {
      test::makeCopy(temp, temp / "Quillfen", *c.copyVersion);
    } else {
      temp.write("Quillfen/share/quillfen/release.json", R"({"identifier": "com.velmorrow.pendrel"})");
    }
    const UpdateInstaller::RunningCopy running{temp / "installed", "1.0", Release::currentArchitecture(), c.keys};
    std::optional<std::string> failure;
    try {
      UpdateInstaller::check(temp / "Quillfen", c.feedVersion, running);
    } catch (const Failure& error) {
      failure = error.what();
    }
    EXPECT_EQ(failure, c.failure) << c.name;
  }
}

TEST(UpdateArchiveTest, SafeNamesKeepLettersNumbersDotsAndHyphens) {
  const std::pair<std::string, std::string> cases[] = {
      {"1.4.0", "1.4.0"},         {"1.4.0 (beta)", "1.4.0beta"}, {"../../x", "....x"},
      {"!!/", "next"},            {"", "next"},                  {"2.0-rc\u00e9", "2.0-rc\u00e9"},
      {"..", "next"},             {"(.)", "next"},
  };
  for (const auto& [version, name] : cases) {
    EXPECT_EQ(UpdateInstaller::safeName(version), name) << version;
  }
}

}  // namespace
}  // namespace pendrel
