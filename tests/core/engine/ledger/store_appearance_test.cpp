// Store: appearance colours, and client icons copied into the icons folder under their digest.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/engine/ledger/store.h"
#include "core/platform/sha256.h"
#include "tests/core/engine/ledger_fixture.h"
#include "tests/support/scoped_variable.h"

namespace pendrel {
namespace {

using test::errorMessage;

const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "image data";
const std::string jpeg = std::string("\xff\xd8\xff\xe0", 4) + "image data";

std::string contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class StoreAppearanceTest : public test::LedgerTest {
 protected:
  std::string icons = context.iconsFolder();

  void SetUp() override {
    db.execute("INSERT INTO projects VALUES ('Site', 'Acme', 'billable')");
    db.execute("INSERT INTO clients VALUES ('Globex')");
  }
  void set(const std::string& scope, const std::string& name, const std::optional<std::string>& color,
           const std::optional<std::string>& icon) {
    Store::setAppearance(db, scope, name, icons, color, icon);
  }
  std::string storeRefusal(const std::optional<std::string>& color, const std::optional<std::string>& icon,
                      const std::string& scope = "client", const std::string& name = "Acme",
                      EngineError::Kind kind = EngineError::Kind::invalid) {
    return errorMessage([&] { set(scope, name, color, icon); }, kind);
  }
  // The icon path the store chose for these bytes.
  std::string iconPath(const std::string& bytes, const std::string& extension) {
    return icons + "/" + SHA256::hex(bytes).substr(0, 20) + extension;
  }
};

TEST_F(StoreAppearanceTest, ColoursAreCheckedAndStoredInUpperCase) {
  struct Case {
    std::string given;
    std::string expected;  // stored colour, or the refusal
  };
  const Case cases[] = {
      {"#3478f6", "#3478F6"}, {"  #aBcDeF\n", "#ABCDEF"},         {"3478F6", "Use a colour like #3478F6"},
      {"#3478F", "Use a colour like #3478F6"}, {"#3478F6A", "Use a colour like #3478F6"},
      {"#34 78F", "Use a colour like #3478F6"}, {"#GGGGGG", "Use a colour like #3478F6"},
      {"#３478F6", "Use a colour like #3478F6"},
  };
  for (const auto& c : cases) {
    const std::string message = storeRefusal(c.given, std::nullopt);
    if (message.empty()) EXPECT_EQ(rows("SELECT color FROM appearance"), "[[\"" + c.expected + "\"]]") << c.given;
    else EXPECT_EQ(message, c.expected) << c.given;
  }
}

TEST_F(StoreAppearanceTest, AbsentKeepsBlankClearsAndNothingLeftDeletesTheRow) {
  const std::string path = folder.write("logo.png", png);
  set("client", "Acme", "#111111", path);
  set("client", "Acme", std::nullopt, std::nullopt);
  EXPECT_EQ(rows("SELECT scope, name, color, icon = '" + iconPath(png, ".png") + "' FROM appearance"),
            R"([["client", "Acme", "#111111", 1]])");
  set("client", "Acme", " ", std::nullopt);
  EXPECT_EQ(rows("SELECT color, icon IS NOT NULL FROM appearance"), R"([[null, 1]])");
  set("client", "Acme", std::nullopt, "");
  EXPECT_EQ(rows("SELECT * FROM appearance"), "[]");
}

TEST_F(StoreAppearanceTest, ScopesAndNamesAreChecked) {
  EXPECT_EQ(storeRefusal("#111111", std::nullopt, "client", "Nobody", EngineError::Kind::notFound),
            "Unknown client: Nobody");
  EXPECT_EQ(storeRefusal("#111111", std::nullopt, "client", "acme", EngineError::Kind::notFound), "Unknown client: acme");
  EXPECT_EQ(storeRefusal("#111111", std::nullopt, "project", "Nope", EngineError::Kind::notFound), "Unknown project: Nope");
  EXPECT_EQ(storeRefusal(std::nullopt, "", "project", "Site"), "Icons belong to clients");
  set("project", "Site", "#222222", std::nullopt);
  set("client", "Globex", "#333333", std::nullopt);
  EXPECT_EQ(Store::appearanceList(db).pythonText(std::nullopt),
            R"([{"scope": "client", "name": "Globex", "color": "#333333", "icon": null}, )"
            R"({"scope": "project", "name": "Site", "color": "#222222", "icon": null}])");
}

TEST_F(StoreAppearanceTest, IconsMustBeSmallPngOrJpegFiles) {
  const std::string limit = png + std::string(Store::iconLimit - png.size(), 'x');
  struct Case {
    std::string name;
    std::string bytes;
    std::string expected;  // the stored extension, or the refusal
  };
  const Case cases[] = {
      {"exact.png", limit, ".png"},
      {"photo.jpeg", jpeg, ".jpg"},
      {"big.png", limit + "x", "Use an icon image under 1 MB"},
      {"anim.gif", "GIF89a" + std::string(20, '\0'), "Use a PNG or JPEG image for the icon"},
      {"short.png", std::string("\x89PNG", 4), "Use a PNG or JPEG image for the icon"},
      {"empty.png", "", "Use a PNG or JPEG image for the icon"},
  };
  for (const auto& c : cases) {
    const std::string path = folder.write(c.name, c.bytes);
    const std::string message = storeRefusal(std::nullopt, path);
    if (!message.empty()) {
      EXPECT_EQ(message, c.expected) << c.name;
      continue;
    }
    const std::string stored = iconPath(c.bytes, c.expected);
    EXPECT_EQ(rows("SELECT icon FROM appearance"), "[[\"" + stored + "\"]]") << c.name;
    EXPECT_EQ(contents(stored), c.bytes) << c.name;
  }
}

TEST_F(StoreAppearanceTest, UnreadableIconsReportTheMissingFileMessage) {
  ASSERT_EQ(mkfifo((folder / "pipe.png").c_str(), 0600), 0);
  // A named pipe would block a plain open until a writer came; it must be refused at once.
  for (const std::string& given : {folder / "missing.png", folder.path(), folder / "pipe.png", folder / "./missing"}) {
    EXPECT_EQ(storeRefusal(std::nullopt, given), "[Errno 2] No such file or directory: '" + given + "'");
  }
}

TEST_F(StoreAppearanceTest, IconPathsAreResolvedFromTheHomeFolder) {
  folder.write("home/pictures/logo.png", png);
  test::ScopedVariable home("HOME", folder / "home");
  set("client", "Acme", std::nullopt, "~/pictures/../pictures/logo.png");
  EXPECT_EQ(contents(iconPath(png, ".png")), png);
}

TEST_F(StoreAppearanceTest, SameImageGivesTheSameFileAndOldFilesStay) {
  set("client", "Acme", std::nullopt, folder.write("a.png", png));
  set("client", "Globex", std::nullopt, folder.write("b.png", png));
  set("client", "Acme", std::nullopt, folder.write("c.jpg", jpeg));
  EXPECT_EQ(rows("SELECT name, icon FROM appearance ORDER BY name"),
            R"([["Acme", ")" + iconPath(jpeg, ".jpg") + R"("], ["Globex", ")" + iconPath(png, ".png") + R"("]])");
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(icons)) files.insert(entry.path().string());
  EXPECT_EQ(files, (std::set<std::string>{iconPath(png, ".png"), iconPath(jpeg, ".jpg")}));
}

TEST_F(StoreAppearanceTest, IconsFolderIsCreatedPrivate) {
  icons = folder / "deep/er/icons";
  set("client", "Acme", std::nullopt, folder.write("a.png", png));
  for (const std::string& path : {folder / "deep", folder / "deep/er", icons}) {
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0) << path;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << path;
  }
}

// A link planted under the icon's name must be replaced, never written through.
TEST_F(StoreAppearanceTest, PlantedLinkIsReplacedNotFollowed) {
  const std::string victim = folder.write("victim.txt", "keep me");
  std::filesystem::create_directories(icons);
  ASSERT_EQ(symlink(victim.c_str(), iconPath(png, ".png").c_str()), 0);
  set("client", "Acme", std::nullopt, folder.write("a.png", png));
  EXPECT_EQ(contents(victim), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(iconPath(png, ".png")));
  EXPECT_EQ(contents(iconPath(png, ".png")), png);
}

TEST_F(StoreAppearanceTest, OperationPicksTheClientOverTheProject) {
  EXPECT_EQ(refusal("set_appearance", JSON::object({{"color", "#111111"}})), "Choose a client or a project");
  const JSON listed = call("set_appearance", JSON::object({{"client", "Globex"}, {"project", "Site"}, {"color", "#abcdef"}}));
  EXPECT_EQ(listed.pythonText(std::nullopt),
            R"([{"scope": "client", "name": "Globex", "color": "#ABCDEF", "icon": null}])");
  call("set_appearance", JSON::object({{"project", "Site"}, {"color", "#123456"}}));
  const JSON icon = call("set_appearance", JSON::object({{"client", "Globex"}, {"icon", folder.write("a.png", png)}}));
  EXPECT_EQ(icon.pythonText(std::nullopt),
            R"([{"scope": "client", "name": "Globex", "color": "#ABCDEF", "icon": ")" + iconPath(png, ".png") +
                R"("}, {"scope": "project", "name": "Site", "color": "#123456", "icon": null}])");
}

}  // namespace
}  // namespace pendrel
