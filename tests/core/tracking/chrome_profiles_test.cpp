// Chrome profiles: ids, Local State decoding, discovery, import, and window titles.
#include "core/tracking/chrome_profiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/engine_errors.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;

ChromeProfile profile(std::string id, std::string name, std::set<std::string> windowNames) {
  return {std::move(id), std::move(name), std::move(windowNames)};
}

TEST(ChromeProfileIDTest, ValidAndStoredIDs) {
  struct Case {
    std::optional<std::string> text;
    bool valid;
    std::optional<std::string> fromStored;
  };
  const Case cases[] = {
      {"Default", true, std::nullopt},
      {"Profile 0", true, std::nullopt},
      {"Profile 1234567890", true, std::nullopt},
      {"Profile 01", false, std::nullopt},
      {"Profile 12345678901", false, std::nullopt},
      {"profile 1", false, std::nullopt},
      {"Profile  1", false, std::nullopt},
      {"Profile ", false, std::nullopt},
      {"Profile -1", false, std::nullopt},
      {"Profile \u0661", false, std::nullopt},  // an Arabic-Indic digit
      {"Default ", false, std::nullopt},
      {"chrome:Default", false, "Default"},
      {"chrome:Profile 3", false, "Profile 3"},
      {"chrome:Profile 01", false, std::nullopt},
      {"Chrome:Default", false, std::nullopt},
      {"chrome:", false, std::nullopt},
      {std::nullopt, false, std::nullopt},
  };
  for (const auto& c : cases) {
    if (c.text) {
      EXPECT_EQ(ChromeProfile::validID(*c.text), c.valid) << *c.text;
    }
    EXPECT_EQ(ChromeProfile::idFromStored(c.text), c.fromStored) << c.text.value_or("(missing)");
  }
  EXPECT_EQ(ChromeProfile::storedID("Profile 3"), "chrome:Profile 3");
  EXPECT_EQ(ChromeProfile::idFromStored(ChromeProfile::storedID("Profile 42")), "Profile 42");
}

// A Local State with the keys Chrome writes around the profile table.
std::string localState(const std::string& infoCache) {
  return R"({"browser": {"enabled_labs_experiments": []}, "profile": {"last_used": "Default", "info_cache": )" +
         infoCache + R"(, "profiles_order": ["Default"]}, "variations_seed": "x"})";
}

const std::string sampleCache = R"({
  "Profile 10": {"name": "Work 10", "avatar_icon": "chrome://theme/IDR_PROFILE_AVATAR_1"},
  "Default": {"name": "Work", "gaia_given_name": "Anna", "is_ephemeral": false},
  "Profile 1": {"name": "Work", "enterprise_label": " Acme ", "gaia_name": "Bob", "is_ephemeral": null},
  "Profile 2": {"name": "  Home \n", "gaia_given_name": "", "gaia_name": "Carl"},
  "Profile 3": {"name": "Temp", "is_ephemeral": true},
  "Profile 4": {"name": "work 2", "enterprise_label": "   "},
  "Profile 5": {"name": "   "},
  "Profile 6": {"name": "Zed", "gaia_given_name": " Zed "},
  "Profile 7": {"name": null, "enterprise_label": "Lab"},
  "Profile 01": {"name": "Padded"},
  "System Profile": {"name": "System"},
  "Guest Profile": {"name": "Guest"}
})";

std::vector<ChromeProfile> sampleProfiles() {
  return {
      profile("Profile 1", "Acme", {"Acme", "Bob", "Bob (Acme)"}),
      profile("Profile 2", "Home", {"Home", "Carl", "Carl (Home)"}),
      profile("Profile 7", "Lab", {"Lab"}),
      profile("Default", "Work", {"Work", "Anna", "Anna (Work)"}),
      profile("Profile 4", "work 2", {"work 2"}),
      profile("Profile 10", "Work 10", {"Work 10"}),
      profile("Profile 6", "Zed", {"Zed", " Zed ", " Zed  (Zed)"}),
  };
}

TEST(ChromeLocalStateTest, DecodesProfilesInDisplayOrder) {
  EXPECT_EQ(ChromeProfile::decodeCatalog(localState(sampleCache)), sampleProfiles());
  // Equal names fall back to the ids, numbers by value.
  EXPECT_EQ(ChromeProfile::decodeCatalog(localState(
                R"({"Profile 10": {"name": "Same"}, "Profile 2": {"name": "Same"}, "Profile 9": {"name": "same"}})")),
            (std::vector<ChromeProfile>{profile("Profile 9", "same", {"same"}),
                                        profile("Profile 2", "Same", {"Same"}),
                                        profile("Profile 10", "Same", {"Same"})}));
  EXPECT_EQ(ChromeProfile::decodeCatalog(localState("{}")), std::vector<ChromeProfile>());
  EXPECT_EQ(ChromeProfile::decodeCatalog(localState(R"({"Profile 3": {"name": "T", "is_ephemeral": true}})")),
            std::vector<ChromeProfile>());
}

TEST(ChromeLocalStateTest, RefusesDocumentsWithMissingOrMistypedKeys) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string cases[] = {
      localState(R"({"Default": {"name": "Work"}, "Profile 1": {"name": 5}})"),
      localState(R"({"System Profile": {"gaia_name": ["x"]}})"),  // even in a skipped entry
      localState(R"({"Default": {"name": "Work", "is_ephemeral": "no"}})"),
      localState(R"({"Default": {"name": "Work", "is_ephemeral": 0}})"),
      localState(R"({"Default": {"enterprise_label": {}}})"),
      localState(R"({"Default": "Work"})"),
      localState(R"([{"name": "Work"}])"),
      localState("null"),
      R"({"profile": {"last_used": "Default"}})",
      R"({"profile": null})",
      R"({"profile": []})",
      R"({"browser": {}})",
      R"([])",
      R"({"profile": {"info_cache": {}})",
      "not json",
      deep,
      R"({"profile": {"info_cache": {}, "deep": )" + deep + "}}",
  };
  for (const auto& document : cases) {
    EXPECT_EQ(ChromeProfile::decodeCatalog(document), std::nullopt) << document.substr(0, 120);
  }
}

TEST(ChromeProfileTest, ObjectHasIDThenName) {
  EXPECT_EQ(profile("Default", "Work", {"Work", "Anna"}).object().pythonText(std::nullopt),
            R"({"id": "Default", "name": "Work"})");
}

TEST(ChromeProfileTest, IdentifiesTheProfileAWindowTitleNames) {
  const ChromeProfile work = profile("Default", "Work", {"Work", "Anna", "Anna (Work)"});
  const ChromeProfile home = profile("Profile 1", "Home", {"Home"});
  const ChromeProfile side = profile("Profile 2", "Side", {"Side", "Anna"});
  struct Case {
    std::string title;
    std::vector<ChromeProfile> profiles;
    std::optional<ChromeProfile> found;
  };
  const Case cases[] = {
      {"Inbox - Google Chrome - Work", {work, home}, work},
      {"Inbox - Google Chrome \u2013 Anna (Work)", {work, home}, work},
      {"Inbox - Google Chrome \u2014 Home", {work, home}, home},
      {"Inbox - Google Chrome - Guest", {work, home}, std::nullopt},
      {"Inbox - Google Chrome - work", {work, home}, std::nullopt},
      {"Inbox - Google Chrome", {work, home}, std::nullopt},
      {"Inbox - Google Chrome -Work", {work, home}, std::nullopt},
      {"Inbox - Google Chrome: Work", {work, home}, std::nullopt},
      {"Inbox - google chrome - Work", {work, home}, std::nullopt},
      {"Google Chrome - Google Chrome - Home", {work, home}, home},
      {"Inbox - Google Chrome - Work - Google Chrome - Home", {work, home}, home},  // the last suffix counts
      {"Inbox - Google Chrome - Anna", {work, side}, std::nullopt},               // two profiles fit
      {"Inbox - Google Chrome - Anna", {work, home}, work},
  };
  for (const auto& c : cases) EXPECT_EQ(ChromeProfile::identify(c.title, c.profiles), c.found) << c.title;
}

TEST(ChromeProfileTest, AVerifiedWindowOfTheOnlyProfileNeedsNoName) {
  const ChromeProfile work = profile("Default", "Work", {"Work"});
  const ChromeProfile home = profile("Profile 1", "Home", {"Home"});
  struct Case {
    ChromeProfile::Catalog catalog;
    std::string title;
    std::optional<ChromeProfile> found;
  };
  const Case cases[] = {
      {{{work}, false}, "Inbox - Google Chrome", work},
      {{{work}, true}, "Inbox - Google Chrome", std::nullopt},
      {{{work, home}, false}, "Inbox - Google Chrome", std::nullopt},
      {{{work}, false}, "Inbox - Google Chrome - Home", std::nullopt},
      {{{work}, false}, "Inbox", std::nullopt},
      {{{work, home}, false}, "Inbox - Google Chrome - Home", home},
      {{{work, home}, true}, "Inbox - Google Chrome - Work", work},
  };
  for (const auto& c : cases) EXPECT_EQ(c.catalog.profileForVerifiedWindowTitle(c.title), c.found) << c.title;
}

// A private home folder, with the XDG variables cleared so that its default
// folders are used.
class ChromeHomeTest : public testing::Test {
 protected:
  void SetUp() override {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
  }

  std::string chromeFile() const { return home_ + "/.config/google-chrome/Local State"; }
  std::string catalogFile() const { return home_ + "/.local/share/Pendrel/ChromeProfiles/catalog.json"; }

  static void write(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A file of zero bytes of the given size, without writing them.
  static void writeSized(const std::string& path, std::uintmax_t size) {
    write(path, "");
    fs::resize_file(path, size);
  }
  static std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string pickedFile(const std::string& bytes) const {
    const std::string path = home_ + "/Downloads/Local State";
    write(path, bytes);
    return path;
  }

  test::TempFolder folder_;
  std::string home_ = folder_.path();
};

TEST_F(ChromeHomeTest, LocalStateFollowsTheConfigFolder) {
  EXPECT_EQ(ChromeProfile::localState(home_), chromeFile());
  setenv("XDG_CONFIG_HOME", (home_ + "/cfg").c_str(), 1);
  EXPECT_EQ(ChromeProfile::localState(home_), home_ + "/cfg/google-chrome/Local State");
  setenv("XDG_CONFIG_HOME", "relative/cfg", 1);  // not absolute: ignored
  EXPECT_EQ(ChromeProfile::localState(home_), chromeFile());
}

TEST_F(ChromeHomeTest, DiscoversChromesOwnProfiles) {
  write(chromeFile(), localState(sampleCache));
  EXPECT_EQ(ChromeProfile::discover(home_), (ChromeProfile::Catalog{sampleProfiles(), false}));
  EXPECT_EQ(ChromeProfile::catalog(home_), sampleProfiles());

  write(chromeFile(), localState("{}"));
  EXPECT_EQ(ChromeProfile::discover(home_), (ChromeProfile::Catalog{{}, false}));
}

TEST_F(ChromeHomeTest, FallsBackToTheImportedCatalogue) {
  ASSERT_EQ(ChromeProfile::importCatalog(pickedFile(localState(sampleCache)), home_), sampleProfiles());
  const ChromeProfile::Catalog imported{sampleProfiles(), true};

  const std::string deep = std::string(1000000, '[');
  struct Case {
    std::string name;
    std::optional<std::string> localState;
    std::uintmax_t size = 0;
  };
  const Case cases[] = {
      {"missing", std::nullopt},
      {"malformed", localState(R"({"Default": {"name": 5}})")},
      {"empty", std::string()},
      {"not JSON", "\x89PNG\r\n"},
      {"deeply nested", deep},
      {"over 32 MiB", std::nullopt, 33554433},
  };
  for (const auto& c : cases) {
    fs::remove(chromeFile());
    if (c.localState) write(chromeFile(), *c.localState);
    if (c.size > 0) writeSized(chromeFile(), c.size);
    EXPECT_EQ(ChromeProfile::discover(home_), imported) << c.name;
  }
}

TEST_F(ChromeHomeTest, TakesTheCatalogueAsWritten) {
  write(catalogFile(), R"([{"windowNames": ["b", "a"], "name": "Zulu", "id": "not an id", "extra": 1},
                          {"id": "Default", "name": "Alpha", "windowNames": []}])");
  EXPECT_EQ(ChromeProfile::discover(home_),
            (ChromeProfile::Catalog{{profile("not an id", "Zulu", {"a", "b"}), profile("Default", "Alpha", {})}, true}));

  const std::string broken[] = {
      R"({"id": "Default", "name": "A", "windowNames": []})",
      R"([{"id": "Default", "name": "A"}])",
      R"([{"id": "Default", "name": "A", "windowNames": [1]}])",
      R"([{"id": "Default", "name": null, "windowNames": []}])",
      "[",
      "",
  };
  for (const auto& catalogue : broken) {
    write(catalogFile(), catalogue);
    EXPECT_EQ(ChromeProfile::discover(home_), (ChromeProfile::Catalog{{}, true})) << catalogue;
  }
}

TEST_F(ChromeHomeTest, DiscoveryWithoutAnyFileOffersTheImport) {
  EXPECT_EQ(ChromeProfile::discover(home_), (ChromeProfile::Catalog{{}, true}));
  setenv("XDG_DATA_HOME", (home_ + "/data").c_str(), 1);
  write(home_ + "/data/Pendrel/ChromeProfiles/catalog.json", R"([{"id": "Default", "name": "A", "windowNames": []}])");
  EXPECT_EQ(ChromeProfile::discover(home_), (ChromeProfile::Catalog{{profile("Default", "A", {})}, true}));
}

TEST_F(ChromeHomeTest, ImportWritesTheCatalogueInAPrivateFolder) {
  const auto profiles = ChromeProfile::importCatalog(
      pickedFile(localState(R"({"Default": {"name": "Work", "gaia_given_name": "Anna"}})")), home_);
  EXPECT_EQ(profiles, (std::vector<ChromeProfile>{profile("Default", "Work", {"Work", "Anna", "Anna (Work)"})}));
  EXPECT_EQ(contents(catalogFile()),
            R"x([{"id": "Default", "name": "Work", "windowNames": ["Anna", "Anna (Work)", "Work"]}])x");
  for (const std::string folder : {"/.local/share/Pendrel", "/.local/share/Pendrel/ChromeProfiles"}) {
    struct stat info {};
    ASSERT_EQ(stat((home_ + folder).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
  }

  // A second import replaces the catalogue whole, even with no profiles.
  EXPECT_EQ(ChromeProfile::importCatalog(pickedFile(localState("{}")), home_), std::vector<ChromeProfile>());
  EXPECT_EQ(contents(catalogFile()), "[]");
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(catalogFile()).parent_path()), {}), 1);
}

TEST_F(ChromeHomeTest, ImportRefusesFilesThatAreNoLocalState) {
  const std::string wrongName = home_ + "/Downloads/Local State.json";
  write(wrongName, localState(sampleCache));
  const std::string exact32MiB = home_ + "/big/Local State";
  writeSized(exact32MiB, 33554432);
  const std::string over32MiB = home_ + "/huge/Local State";
  writeSized(over32MiB, 33554433);
  const std::string empty = home_ + "/empty/Local State";
  write(empty, "");

  struct Case {
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {wrongName, "Choose the Local State file in the Google Chrome folder."},
      {home_ + "/Local State/", "Choose the Local State file in the Google Chrome folder."},
      {empty, "Couldn’t read the Chrome profile catalog."},
      {over32MiB, "Couldn’t read the Chrome profile catalog."},
      {exact32MiB, "Choose Chrome’s Local State file. It contains the profile list."},
      {pickedFile(localState(R"({"Default": {"name": ["Work"]}})")),
       "Choose Chrome’s Local State file. It contains the profile list."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test::errorMessage([&] { ChromeProfile::importCatalog(c.path, home_); }), c.message) << c.path;
  }
  EXPECT_FALSE(fs::exists(catalogFile()));
}

TEST_F(ChromeHomeTest, ImportPassesFileErrorsOn) {
  EXPECT_THROW(ChromeProfile::importCatalog(home_ + "/nowhere/Local State", home_), fs::filesystem_error);
  fs::create_directories(home_ + "/folder/Local State");
  EXPECT_THROW(ChromeProfile::importCatalog(home_ + "/folder/Local State", home_), fs::filesystem_error);
  // A named pipe or a device is refused when opened, never read.
  fs::create_directories(home_ + "/pipe");
  ASSERT_EQ(::mkfifo((home_ + "/pipe/Local State").c_str(), 0600), 0);
  EXPECT_THROW(ChromeProfile::importCatalog(home_ + "/pipe/Local State", home_), fs::filesystem_error);
  fs::create_directories(home_ + "/zero");
  fs::create_symlink("/dev/zero", home_ + "/zero/Local State");
  EXPECT_THROW(ChromeProfile::importCatalog(home_ + "/zero/Local State", home_), fs::filesystem_error);

  const std::string picked = pickedFile(localState(sampleCache));
  // The catalogue's place is taken by a folder: the write fails and leaves no temporary file.
  fs::create_directories(catalogFile() + "/x");
  EXPECT_THROW(ChromeProfile::importCatalog(picked, home_), fs::filesystem_error);
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(catalogFile()).parent_path()), {}), 1);
  fs::remove_all(home_ + "/.local");

  // A file where a folder must be created.
  write(home_ + "/.local/share/Pendrel", "not a folder");
  EXPECT_THROW(ChromeProfile::importCatalog(picked, home_), fs::filesystem_error);
}

}  // namespace
}  // namespace pendrel
