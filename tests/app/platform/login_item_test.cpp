// The autostart entry in a temporary configuration folder: its status, what turning it on and off writes.
#include "app/platform/login_item.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/engine/base/desktop_entry.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;

std::string contents(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class LoginItemTest : public ::testing::Test {
 protected:
  test::TempFolder home;
  test::ScopedVariable config{"XDG_CONFIG_HOME", home / "config"};
  test::ScopedVariable systemDirs{"XDG_CONFIG_DIRS", home / "system" + ":relative/ignored:" + home / "vendor"};

  std::string userEntry() const { return home / "config/autostart/com.velmorrow.pendrel.desktop"; }
};

TEST_F(LoginItemTest, StatusFollowsTheEntryInForce) {
  EXPECT_EQ(LoginItem::userEntryPath(), userEntry());
  EXPECT_EQ(LoginItem::status(), LoginItem::Status::notFound);

  struct Case {
    const char* entry;
    LoginItem::Status status;
  };
  const Case cases[] = {
      {"[Desktop Entry]\nType=Application\nName=Quillfen\nExec=/opt/q\n", LoginItem::Status::enabled},
      {"# kept\n[Desktop Entry]\r\n Type = Application \r\nHidden=false\nX-GNOME-Autostart-enabled=true\n",
       LoginItem::Status::enabled},
      {"[Desktop Entry]\nType=Application\nHidden=true\n", LoginItem::Status::notRegistered},
      {"[Desktop Entry]\nType=Application\nX-GNOME-Autostart-enabled=false\n", LoginItem::Status::notRegistered},
      {"[Desktop Entry]\nType=Link\n", LoginItem::Status::notRegistered},
      {"[Desktop Entry]\nName=Quillfen\n", LoginItem::Status::notRegistered},
      {"[Other]\nType=Application\n", LoginItem::Status::notRegistered},
      {"[Desktop Entry]\nType=Application\n[Other]\nHidden=true\n", LoginItem::Status::enabled},
      {"[Desktop Entry]\nType=Application\nName=\xff\n", LoginItem::Status::notRegistered},
  };
  for (const Case& c : cases) {
    home.write("config/autostart/com.velmorrow.pendrel.desktop", c.entry);
    EXPECT_EQ(LoginItem::status(), c.status) << c.entry;
  }

  // Without an entry of the user's, the first system folder that has one decides.
  fs::remove(userEntry());
  home.write("vendor/autostart/com.velmorrow.pendrel.desktop", "[Desktop Entry]\nType=Application\nHidden=true\n");
  EXPECT_EQ(LoginItem::status(), LoginItem::Status::notRegistered);
  home.write("system/autostart/com.velmorrow.pendrel.desktop", "[Desktop Entry]\nType=Application\n");
  EXPECT_EQ(LoginItem::status(), LoginItem::Status::enabled);
  home.write("config/autostart/com.velmorrow.pendrel.desktop", "[Desktop Entry]\nType=Application\nHidden=true\n");
  EXPECT_EQ(LoginItem::status(), LoginItem::Status::notRegistered);
}

TEST_F(LoginItemTest, ExecQuotesThePathByTheDesktopEntryRules) {
  struct Case {
    std::string program, exec;
  };
  const Case cases[] = {
      {"/usr/bin/Quillfen", "\"/usr/bin/Quillfen\""},
      {"/home/a b/100%/Quillfen", "\"/home/a b/100%%/Quillfen\""},
      // Inside the quotes ", `, $ and \ take a backslash; the value's own escaping then doubles every backslash.
      {"/x/\"q\"/`$HOME`/back\\slash", "\"/x/\\\\\"q\\\\\"/\\\\`\\\\$HOME\\\\`/back\\\\\\\\slash\""},
      {"/x/line\nbreak", "\"/x/line\\nbreak\""},
  };
  for (const Case& c : cases) EXPECT_EQ(LoginItem::execValue(c.program), c.exec) << c.program;
}

TEST_F(LoginItemTest, TurningOnWritesTheEntryAndTurningOffRemovesIt) {
  LoginItem::turnOn("/home/a b/100%/Quillfen");
  EXPECT_EQ(contents(userEntry()),
            "[Desktop Entry]\nType=Application\nName=Quillfen\nExec=\"/home/a b/100%%/Quillfen\"\n");
  EXPECT_EQ(LoginItem::status(), LoginItem::Status::enabled);
  const auto keys = DesktopEntry::read(userEntry());
  ASSERT_TRUE(keys);
  EXPECT_EQ(DesktopEntry::unescaped(keys->at("Exec")), "\"/home/a b/100%%/Quillfen\"");

  // A second turn replaces the entry as a whole, also one the user disabled.
  home.write("config/autostart/com.velmorrow.pendrel.desktop", "[Desktop Entry]\nHidden=true\nType=Application\n");
  LoginItem::turnOn("/opt/Quillfen");
  EXPECT_EQ(LoginItem::status(), LoginItem::Status::enabled);
  EXPECT_EQ(contents(userEntry()).find("Hidden"), std::string::npos);

  LoginItem::turnOff();
  EXPECT_FALSE(fs::exists(userEntry()));
  EXPECT_EQ(LoginItem::status(), LoginItem::Status::notFound);
  EXPECT_NO_THROW(LoginItem::turnOff()) << "nothing to remove is no failure";
}

TEST_F(LoginItemTest, TurningOffHidesASystemEntry) {
  home.write("vendor/autostart/com.velmorrow.pendrel.desktop", "[Desktop Entry]\nType=Application\nExec=quillfen\n");
  EXPECT_EQ(LoginItem::status(), LoginItem::Status::enabled);
  LoginItem::turnOff();
  EXPECT_EQ(contents(userEntry()), "[Desktop Entry]\nType=Application\nName=Quillfen\nHidden=true\n");
  EXPECT_EQ(LoginItem::status(), LoginItem::Status::notRegistered);
  LoginItem::turnOn("/opt/Quillfen");
  EXPECT_EQ(LoginItem::status(), LoginItem::Status::enabled);
}

TEST_F(LoginItemTest, AFolderThatCannotBeWrittenGivesTheSystemsMessage) {
  // A file where the autostart folder belongs stops even root.
  home.write("config/autostart", "not a folder");
  try {
    LoginItem::turnOn("/opt/Quillfen");
    FAIL() << "the entry was written";
  } catch (const std::system_error& failure) {
    EXPECT_FALSE(std::string(failure.what()).empty());
    EXPECT_EQ(std::string(failure.what()), failure.code().message());
  }
  EXPECT_EQ(LoginItem::status(), LoginItem::Status::notFound);
}

TEST_F(LoginItemTest, AFolderWithoutWritePermissionGivesTheSystemsMessage) {
  if (::geteuid() == 0) GTEST_SKIP() << "modes do not stop root";
  fs::create_directories(home / "config/autostart");
  fs::permissions(home / "config/autostart", fs::perms::owner_read | fs::perms::owner_exec);
  try {
    LoginItem::turnOn("/opt/Quillfen");
    FAIL() << "the entry was written";
  } catch (const std::system_error& failure) {
    EXPECT_EQ(std::string(failure.what()), "Permission denied");
  }
  fs::permissions(home / "config/autostart", fs::perms::owner_all);
}

}  // namespace
}  // namespace pendrel
