// The installed-application catalogue over real desktop entries in temporary XDG folders.
#include "core/engine/base/installed_apps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "tests/support/temp_folder.h"
#include "tests/support/scoped_variable.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;
using test::ScopedVariable;

std::string entry(std::string_view body) { return "[Desktop Entry]\nType=Application\n" + std::string(body); }

class InstalledAppsTest : public ::testing::Test {
 protected:
  test::TempFolder folder;
  std::string user = folder / "home/.local/share";
  std::string local = folder / "usr/local/share";
  std::string system = folder / "usr/share";
  ScopedVariable home{"HOME", folder / "home"};
  ScopedVariable dataHome{"XDG_DATA_HOME", user};
  ScopedVariable dataDirs{"XDG_DATA_DIRS", local + ":relative/share:" + system + ":" + local};
  ScopedVariable allLocales{"LC_ALL", "de_DE.UTF-8"};

  // Writes an applications-folder file below one of the data folders.
  std::string write(const std::string& data, const std::string& name, std::string_view content) {
    return folder.write(fs::relative(data, folder.path()).string() + "/applications/" + name, content);
  }

  static std::vector<std::pair<std::string, std::string>> idsAndNames(const std::vector<InstalledMacApp>& apps) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& app : apps) out.emplace_back(app.id, app.name);
    return out;
  }
};

TEST_F(InstalledAppsTest, ListsTheFoldersInSearchOrder) {
  EXPECT_EQ(InstalledMacApp::applicationFolders(),
            (std::vector<std::string>{user + "/applications", local + "/applications", system + "/applications"}));
  ScopedVariable unset{"XDG_DATA_DIRS", nullptr};
  EXPECT_EQ(InstalledMacApp::applicationFolders(),
            (std::vector<std::string>{user + "/applications", "/usr/local/share/applications",
                                      "/usr/share/applications"}));
}

TEST_F(InstalledAppsTest, CataloguesDesktopEntries) {
  // Localised names, falling back past blank ones to Name, then to the file name.
  write(user, "org.example.Editor.desktop", entry("Name=Editor\nName[de]=Bearbeiter\nName[fr]=Éditeur\n"));
  write(user, "org.example.Mail.desktop", entry("Name=Mail\nName[de_DE]=  \nName[de]=\t\n"));
  write(user, "org.example.Bare.desktop", entry("Comment=No name at all\n"));
  write(user, "org.example.Escaped.desktop", entry("Name=Tab\\sBar\n"));
  // Hidden files and folders, entries not to be shown, and broken files.
  write(user, ".org.example.Secret.desktop", entry("Name=Secret\n"));
  write(user, ".cache/org.example.Cached.desktop", entry("Name=Cached\n"));
  write(user, "org.example.NoDisplay.desktop", entry("Name=Settings helper\nNoDisplay=true\n"));
  write(user, "org.example.Removed.desktop", entry("Name=Removed\nHidden=true\n"));
  write(user, "org.example.Shown.desktop", entry("Name=Shown\nNoDisplay=false\nHidden=no\n"));
  write(user, "org.example.Link.desktop", "[Desktop Entry]\nType=Link\nName=Homepage\n");
  write(user, "org.example.Headless.desktop", "Type=Application\nName=Headless\n");
  write(user, "org.example.Binary.desktop", entry("Name=Bad \xff bytes\n"));
  write(user, "org.example.Actions.desktop",
        "[Desktop Action new]\nName=New Window\n[Desktop Entry]\nType=Application\nName=Actions\n");
  write(user, "notes.txt", "Name=Not an entry\n");
  write(user, "com.velmorrow.pendrel.desktop", entry("Name=Quillfen\n"));
  // The same id in the user and system folders: the user's entry wins.
  write(user, "org.example.Shared.desktop", entry("Name=Shared (mine)\n"));
  write(system, "org.example.Shared.desktop", entry("Name=Shared (system)\n"));
  write(local, "org.example.Shared.desktop", entry("Name=Shared (local)\n"));
  // Subfolders give prefixed ids; the extension may be upper case; Linux
  // identities map to the core's canonical ids.
  write(system, "kde/konsole.desktop", entry("Name=Konsole\n"));
  write(system, "Shout.DESKTOP", entry("Name=Shout\n"));
  write(system, "google-chrome.desktop", entry("Name=Google Chrome\n"));
  write(local, "app2.desktop", entry("Name=App 2\n"));
  write(local, "app10.desktop", entry("Name=App 10\n"));
  write(local, "b-twin.desktop", entry("Name=Twin\n"));
  write(local, "a-twin.desktop", entry("Name=twin\n"));

  EXPECT_EQ(idsAndNames(InstalledMacApp::catalog()), (std::vector<std::pair<std::string, std::string>>{
                                                         {"org.example.Actions", "Actions"},
                                                         {"app2", "App 2"},
                                                         {"app10", "App 10"},
                                                         {"org.example.Editor", "Bearbeiter"},
                                                         {"com.google.Chrome", "Google Chrome"},
                                                         {"kde-konsole", "Konsole"},
                                                         {"org.example.Mail", "Mail"},
                                                         {"org.example.Bare", "org.example.Bare"},
                                                         {"org.example.Shared", "Shared (mine)"},
                                                         {"Shout", "Shout"},
                                                         {"org.example.Shown", "Shown"},
                                                         {"org.example.Escaped", "Tab Bar"},
                                                         {"a-twin", "twin"},
                                                         {"b-twin", "Twin"},
                                                     }));
}

TEST_F(InstalledAppsTest, ChoosesTheNameOfTheMessageLocale) {
  write(user, "org.example.Editor.desktop",
        entry("Name=Editor\nName[pt]=Editor pt\nName[pt_BR]=Editor BR\nName[pt_BR@formal]=Editor formal\n"));
  struct Case {
    const char* locale;
    const char* name;
  };
  const Case cases[] = {{"pt_BR.UTF-8@formal", "Editor formal"}, {"pt_BR.UTF-8", "Editor BR"},
                        {"pt_PT.UTF-8", "Editor pt"},         {"pt", "Editor pt"},
                        {"C.UTF-8", "Editor"},                {"", "Editor"}};
  for (const auto& c : cases) {
    ScopedVariable locale{"LC_ALL", c.locale};
    const auto apps = InstalledMacApp::catalog();
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0].name, c.name) << c.locale;
  }
  ScopedVariable noAll{"LC_ALL", nullptr};
  ScopedVariable messages{"LC_MESSAGES", "pt_BR"};
  EXPECT_EQ(InstalledMacApp::catalog().at(0).name, "Editor BR");
}

TEST_F(InstalledAppsTest, ReadsEntriesThroughLinksButNotPipes) {
  const std::string target = write(system, "real/org.example.Target.desktop", entry("Name=Target\n"));
  fs::create_directories(fs::path(user) / "applications");
  fs::create_symlink(target, fs::path(user) / "applications/org.example.Linked.desktop");
  const std::string pipe = (fs::path(user) / "applications/org.example.Pipe.desktop").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // A link to a folder is not walked, so no loop can form.
  fs::create_directory_symlink(fs::path(user) / "applications", fs::path(user) / "applications/loop");

  const auto apps = InstalledMacApp::catalog();
  ASSERT_EQ(apps.size(), 2u);
  EXPECT_EQ(apps[0].id, "org.example.Linked");
  EXPECT_EQ(apps[0].url, fs::canonical(target).string());
  EXPECT_EQ(apps[1].id, "real-org.example.Target");
  EXPECT_EQ(InstalledMacApp::read(pipe, "org.example.Pipe"), std::nullopt);
}

TEST_F(InstalledAppsTest, ReadsTheKeysThatTieWindowsToEntries) {
  // Programs: a real file behind a link on PATH, and one in a folder with a space.
  const std::string tool = fs::canonical(folder.write("opt/tool-1.2/tool", "#!/bin/sh\n", 0755)).string();
  fs::create_directories(folder / "bin");
  fs::create_symlink(tool, folder / "bin/tool");
  const std::string spaced = fs::canonical(folder.write("opt/my app/run", "#!/bin/sh\n", 0755)).string();
  folder.write("opt/plain.txt", "not a program\n", 0644);
  ScopedVariable path{"PATH", folder / "bin"};

  write(user, "a.desktop", entry("Name=A\nStartupWMClass=Fen\\sApp\nTryExec=tool\nExec=\"" + spaced +
                                  "\" --new-window %U\nIcon=accessories-text-editor\n"));
  write(user, "b.desktop", entry("Name=B\nExec=\"" + folder.path() + "/opt/my\\\\ app/run\"\nIcon=/opt/my\\sapp/b.png\n"));
  write(user, "c.desktop", entry("Name=C\nExec=  tool %F\nTryExec=" + tool + "\n"));
  write(user, "d.desktop", entry("Name=D\nExec=missing-tool\nTryExec=" + folder.path() + "/opt/plain.txt\n"));
  write(user, "e.desktop", entry("Name=E\nExec=bin/tool\n"));
  write(user, "f.desktop", entry("Name=F\n"));

  const auto apps = InstalledMacApp::catalog();
  ASSERT_EQ(apps.size(), 6u);
  EXPECT_EQ(apps[0].startupWMClass, "Fen App");
  EXPECT_EQ(apps[0].tryExec, "tool");
  EXPECT_EQ(apps[0].exec, "\"" + spaced + "\" --new-window %U");
  EXPECT_EQ(apps[0].programPaths(), (std::vector<std::string>{tool, spaced}));
  EXPECT_EQ(apps[0].icon, "accessories-text-editor");
  EXPECT_EQ(apps[1].icon, "/opt/my app/b.png");
  EXPECT_EQ(apps[2].icon, std::nullopt);
  EXPECT_EQ(apps[1].programPaths(), (std::vector<std::string>{spaced})) << "a backslash-escaped character";
  EXPECT_EQ(apps[2].programPaths(), (std::vector<std::string>{tool})) << "one path once";
  EXPECT_EQ(apps[3].programPaths(), (std::vector<std::string>{})) << "missing and not executable";
  EXPECT_EQ(apps[4].programPaths(), (std::vector<std::string>{})) << "relative with a folder";
  EXPECT_EQ(apps[5].startupWMClass, std::nullopt);
  EXPECT_EQ(apps[5].programPaths(), (std::vector<std::string>{}));
}

TEST_F(InstalledAppsTest, AChosenEntryGetsTheIdTheCatalogueGives) {
  const std::string nested = write(system, "kde/org.kde.Kate.desktop", entry("Name=Kate\n"));
  const std::string chrome = write(user, "google-chrome.desktop", entry("Name=Google Chrome\n"));
  const std::string elsewhere = folder.write("downloads/tool.desktop", entry("Name=Tool\n"));
  const std::string hidden = folder.write("downloads/helper.desktop", entry("Name=Helper\nNoDisplay=true\n"));
  const std::string own = folder.write("downloads/com.velmorrow.pendrel.desktop", entry("Name=Quillfen\n"));
  const std::string text = folder.write("downloads/notes.txt", entry("Name=Notes\n"));

  const auto kate = InstalledMacApp::readChosen(nested);
  ASSERT_TRUE(kate);
  EXPECT_EQ(kate->id, "kde-org.kde.Kate");
  EXPECT_EQ(InstalledMacApp::readChosen(chrome)->id, "com.google.Chrome");
  EXPECT_EQ(InstalledMacApp::readChosen(elsewhere)->id, "tool");
  EXPECT_EQ(InstalledMacApp::readChosen(hidden), std::nullopt);
  EXPECT_EQ(InstalledMacApp::readChosen(own), std::nullopt);
  EXPECT_EQ(InstalledMacApp::readChosen(text), std::nullopt);
  const auto listed = InstalledMacApp::catalog();
  EXPECT_NE(std::find(listed.begin(), listed.end(), *kate), listed.end()) << "the same record as the catalogue's";
}

TEST_F(InstalledAppsTest, MissingFoldersGiveNothing) {
  EXPECT_TRUE(InstalledMacApp::catalog().empty());
}

TEST(InstalledAppMatchTest, MatchesNameOrIdLoosely) {
  const InstalledMacApp safari{.id = "org.webkit.Safari", .name = "Safari", .url = "/x"};
  const InstalledMacApp cafe{.id = "org.example.Cafe", .name = "Café Olé", .url = "/y"};
  struct Case {
    const InstalledMacApp& app;
    const char* query;
    bool expected;
  };
  const Case cases[] = {
      {safari, "", true},          {safari, "safari", true}, {safari, "FAR", true},
      {safari, "webkit", true},    {safari, "chrome", false}, {cafe, "cafe ole", true},
      {cafe, "ÉxAmPlE", true},     {cafe, "olé!", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.app.matches(c.query), c.expected) << c.app.name << " / " << c.query;
}

}  // namespace
}  // namespace pendrel
