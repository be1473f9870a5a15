#include "app/recorder/core/chrome_bridge.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/engine/base/json.h"
#include "core/platform/files.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"
#include "tools/chrome-host/host.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;
using BridgeSetup = ChromeBridge::Setup;

// A home with no XDG variables in the way, and an application folder whose
// tab host and extension the test writes.
class ChromeBridgeTest : public ::testing::Test {
 protected:
  std::string manifestOf(const std::string& folder) const {
    return home / (".config/" + folder + "/NativeMessagingHosts/com.velmorrow.pendrel.chrome.json");
  }
  void addBrowser(const std::string& folder) const { fs::create_directories(home / (".config/" + folder)); }
  ChromeBridge::Bundle bundle() const { return {app / "PendrelChromeHost", app / "share"}; }
  std::string hostCopy() const { return ChromeBridge::helper(home.path()); }
  std::string extensionCopy() const { return ChromeBridge::extensionFolder(home.path()); }
  BridgeSetup install() const { return ChromeBridge::installNow(bundle(), home.path()); }
  static fs::file_time_type modified(const std::string& path) { return fs::last_write_time(path); }

  test::TempFolder home;
  test::TempFolder app;
  test::ScopedVariable config{"XDG_CONFIG_HOME", nullptr};
  test::ScopedVariable data{"XDG_DATA_HOME", nullptr};
  std::string host = app.write("PendrelChromeHost", "host v1", 0755);
};

TEST_F(ChromeBridgeTest, WritesTheManifestOfTheOneBrowserPresent) {
  addBrowser("BraveSoftware/Brave-Browser");
  EXPECT_EQ(install(), (BridgeSetup{BridgeSetup::Installed{{"Brave"}}}));

  EXPECT_EQ(hostCopy(), home / ".local/share/Pendrel/ChromeBridge/PendrelChromeHost");
  EXPECT_EQ(readRegularFile(hostCopy()), "host v1");
  struct stat info {};
  ASSERT_EQ(::stat(hostCopy().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  ASSERT_EQ(::stat((home / ".local/share/Pendrel").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);

  const auto bytes = readRegularFile(manifestOf("BraveSoftware/Brave-Browser"));
  ASSERT_TRUE(bytes);
  EXPECT_NE(bytes->find("\"path\": \"" + hostCopy() + "\""), std::string::npos) << "slashes stay unescaped";
  const JSON manifest = JSON::parse(*bytes);
  std::vector<std::string> keys;
  for (const auto& [key, value] : *manifest.pairs()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"allowed_origins", "description", "name", "path", "type"}));
  EXPECT_EQ(manifest["name"].stringValue(), "com.velmorrow.pendrel.chrome");
  EXPECT_EQ(manifest["description"].stringValue(), "Pendrel local Chrome tab bridge");
  EXPECT_EQ(manifest["type"].stringValue(), "stdio");
  EXPECT_EQ(manifest["allowed_origins"].arrayValue()->at(0).stringValue(), "chrome-extension://nbgdjakfehpilcmonbgdjakfehpilcmo/");
  EXPECT_LE(bytes->size(), 4096u);
  EXPECT_FALSE(fs::exists(manifestOf("google-chrome")));
}

TEST_F(ChromeBridgeTest, TheInstalledHostAcceptsTheExtensionAgainstTheWrittenManifest) {
  const std::string extension = "chrome-extension://nbgdjakfehpilcmonbgdjakfehpilcmo/";
  EXPECT_FALSE(PendrelChromeHost::registered(extension, home.path())) << "nothing installed yet";
  addBrowser("google-chrome");
  ASSERT_EQ(install(), (BridgeSetup{BridgeSetup::Installed{{"Google Chrome"}}}));
  EXPECT_TRUE(PendrelChromeHost::registered(extension, home.path()));
  EXPECT_FALSE(PendrelChromeHost::registered("chrome-extension://abcdefghijklmnopabcdefghijklmnop/", home.path()));
}

TEST_F(ChromeBridgeTest, NoBrowserComesBeforeAMissingHostAndNeitherWrites) {
  EXPECT_EQ(ChromeBridge::installNow({}, home.path()), BridgeSetup{BridgeSetup::NoBrowser{}});
  addBrowser("chromium");
  EXPECT_EQ(ChromeBridge::installNow({}, home.path()), BridgeSetup{BridgeSetup::NotBundled{}});
  EXPECT_FALSE(fs::exists(home / ".local"));
  EXPECT_FALSE(fs::exists(manifestOf("chromium")));
}

TEST_F(ChromeBridgeTest, PresentBrowsersComeInTableOrder) {
  for (const char* folder : {"chromium", "vivaldi", "google-chrome", "microsoft-edge"}) addBrowser(folder);
  EXPECT_EQ(install(), (BridgeSetup{BridgeSetup::Installed{{"Google Chrome", "Microsoft Edge", "Vivaldi", "Chromium"}}}));
}

TEST_F(ChromeBridgeTest, ARepeatedRunRewritesNothing) {
  addBrowser("google-chrome");
  app.write("share/chrome-extension/manifest.json", "{}");
  ASSERT_TRUE(std::holds_alternative<BridgeSetup::Installed>(install().outcome));
  fs::permissions(hostCopy(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  const auto hostTime = modified(hostCopy());
  const auto manifestTime = modified(manifestOf("google-chrome"));
  const auto extensionTime = modified(extensionCopy() + "/manifest.json");

  ASSERT_TRUE(std::holds_alternative<BridgeSetup::Installed>(install().outcome));
  EXPECT_EQ(modified(hostCopy()), hostTime);
  EXPECT_EQ(modified(manifestOf("google-chrome")), manifestTime);
  EXPECT_EQ(modified(extensionCopy() + "/manifest.json"), extensionTime);
  EXPECT_EQ(fs::status(hostCopy()).permissions(), fs::perms::owner_read | fs::perms::owner_exec)
      << "a copy with the right bytes keeps the mode it was given";
}

TEST_F(ChromeBridgeTest, ANewHostReplacesTheCopyAndALeftoverStagingFileGoes) {
  addBrowser("google-chrome");
  ASSERT_TRUE(std::holds_alternative<BridgeSetup::Installed>(install().outcome));
  home.write(".local/share/Pendrel/ChromeBridge/PendrelChromeHost.new", "half written", 0400);
  app.write("PendrelChromeHost", "host v2", 0755);

  ASSERT_TRUE(std::holds_alternative<BridgeSetup::Installed>(install().outcome));
  EXPECT_EQ(readRegularFile(hostCopy()), "host v2");
  EXPECT_FALSE(fs::exists(hostCopy() + ".new"));
}

TEST_F(ChromeBridgeTest, TheExtensionCopyMirrorsTheBundledOne) {
  addBrowser("google-chrome");
  app.write("share/chrome-extension/manifest.json", "{\"v\": 1}");
  app.write("share/chrome-extension/old.js", "old");
  app.write("share/chrome-extension/lib/tab.js", "tab v1");
  ASSERT_TRUE(std::holds_alternative<BridgeSetup::Installed>(install().outcome));
  fs::remove(app / "share/chrome-extension/old.js");
  app.write("share/chrome-extension/lib/tab.js", "tab v2");

  ASSERT_TRUE(std::holds_alternative<BridgeSetup::Installed>(install().outcome));
  EXPECT_FALSE(fs::exists(extensionCopy() + "/old.js"));
  EXPECT_EQ(readRegularFile(extensionCopy() + "/lib/tab.js"), "tab v2");
  EXPECT_EQ(readRegularFile(extensionCopy() + "/manifest.json"), "{\"v\": 1}");

  // Without its manifest the bundled folder is no extension: the copy stays as it is.
  fs::remove(app / "share/chrome-extension/manifest.json");
  app.write("share/chrome-extension/lib/tab.js", "tab v3");
  ASSERT_TRUE(std::holds_alternative<BridgeSetup::Installed>(install().outcome));
  EXPECT_EQ(readRegularFile(extensionCopy() + "/lib/tab.js"), "tab v2");
}

TEST_F(ChromeBridgeTest, AManifestThatDiffersIsOverwrittenWhole) {
  addBrowser("google-chrome");
  home.write(".config/google-chrome/NativeMessagingHosts/com.velmorrow.pendrel.chrome.json",
             "{\"name\": \"com.velmorrow.pendrel.chrome\", \"path\": \"/elsewhere\", \"extra\": true}");
  ASSERT_TRUE(std::holds_alternative<BridgeSetup::Installed>(install().outcome));
  const JSON manifest = JSON::parse(*readRegularFile(manifestOf("google-chrome")));
  EXPECT_EQ(manifest["path"].stringValue(), hostCopy());
  EXPECT_EQ(manifest.pairs()->size(), 5u);
}

TEST_F(ChromeBridgeTest, AFailedManifestStopsTheRunAfterTheBrowsersBeforeIt) {
  for (const char* folder : {"google-chrome", "microsoft-edge", "chromium"}) addBrowser(folder);
  home.write(".config/microsoft-edge/NativeMessagingHosts", "a file where the folder goes");

  const BridgeSetup setup = install();
  ASSERT_TRUE(std::holds_alternative<BridgeSetup::Failed>(setup.outcome));
  EXPECT_FALSE(std::get<BridgeSetup::Failed>(setup.outcome).message.empty());
  EXPECT_TRUE(fs::exists(manifestOf("google-chrome")));
  EXPECT_FALSE(fs::exists(manifestOf("chromium")));
}

TEST_F(ChromeBridgeTest, AHostThatCannotBeCopiedFails) {
  addBrowser("google-chrome");
  home.write(".local/share/Pendrel", "a file where the folder goes");
  const BridgeSetup setup = install();
  ASSERT_TRUE(std::holds_alternative<BridgeSetup::Failed>(setup.outcome));
  EXPECT_FALSE(fs::exists(manifestOf("google-chrome")));
}

}  // namespace
}  // namespace pendrel
