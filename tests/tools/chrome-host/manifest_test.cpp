// The host's manifest check: which manifests allow which origins.
#include <gtest/gtest.h>

#include "tests/tools/chrome-host/bridge_fixtures.h"
#include "tools/chrome-host/chrome_wire.h"
#include "tools/chrome-host/host.h"

namespace pendrel::PendrelChromeHost {
namespace {

using bridge_test::ScopedVariable;
using bridge_test::ScratchFolder;
using bridge_test::writeFile;

const std::string origin = "chrome-extension://nbgdjakfehpilcmonbgdjakfehpilcmo/";
const std::string other = "chrome-extension://abcdefghijklmnopabcdefghijklmnop/";

std::string manifestWith(const std::string& origins) {
  return R"({"name": "com.velmorrow.pendrel.chrome", "type": "stdio", "allowed_origins": [)" + origins + "]}";
}
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

TEST(ManifestAllowsTest, FormAndCountOfTheOrigins) {
  std::string padded = manifestWith(quoted(origin));
  padded.insert(1, std::string(4097 - padded.size(), ' '));
  struct Case {
    const char* what;
    std::string contents;
    std::string asked;
    bool allows;
  };
  const Case cases[] = {
      {"the origin", manifestWith(quoted(origin)), origin, true},
      {"origin without its slash", manifestWith(quoted(origin)), origin.substr(0, origin.size() - 1), true},
      {"among four", manifestWith(quoted(other) + "," + quoted(other) + "," + quoted(other) + "," + quoted(origin)),
       origin, true},
      {"another origin", manifestWith(quoted(other)), origin, false},
      {"five origins", manifestWith(quoted(origin) + "," + quoted(other) + "," + quoted(other) + "," + quoted(other) +
                                    "," + quoted(other)),
       origin, false},
      {"no origins", manifestWith(""), origin, false},
      {"an upper-case entry", manifestWith(quoted(origin) + "," + quoted("chrome-extension://ABCDEFGHIJKLMNOPABCDEFGHIJKLMNOP/")),
       origin, false},
      {"an entry without slash", manifestWith(quoted(origin.substr(0, origin.size() - 1))),
       origin.substr(0, origin.size() - 1), false},
      {"a letter beyond p", manifestWith(quoted(origin) + "," + quoted("chrome-extension://qbcdefghijklmnopabcdefghijklmnop/")),
       origin, false},
      {"31 letters", manifestWith(quoted("chrome-extension://bcdefghijklmnopabcdefghijklmnop/")),
       "chrome-extension://bcdefghijklmnopabcdefghijklmnop/", false},
      {"another scheme", manifestWith(quoted("moz-extension://nbgdjakfehpilcmonbgdjakfehpilcmo/")),
       "moz-extension://nbgdjakfehpilcmonbgdjakfehpilcmo/", false},
      {"a trailing line break", manifestWith(quoted(origin + "\\n")), origin + "\n", false},
      {"a number among them", manifestWith(quoted(origin) + ",7"), origin, false},
      {"not a list", R"({"allowed_origins": ")" + origin + R"("})", origin, false},
      {"no member", R"({"name": "com.velmorrow.pendrel.chrome"})", origin, false},
      {"not an object", "[" + quoted(origin) + "]", origin, false},
      {"not JSON", "allowed_origins: " + origin, origin, false},
      {"empty", "", origin, false},
      {"over 4096 bytes", padded, origin, false},
      {"asked with two slashes", manifestWith(quoted(origin)), origin + "/", false},
      {"asked with nothing", manifestWith(quoted(origin)), "", false},
  };
  ScratchFolder folder;
  for (const auto& c : cases) {
    writeFile(folder / "m.json", c.contents);
    EXPECT_EQ(manifestAllows(c.asked, folder / "m.json"), c.allows) << c.what;
  }
}

TEST(ManifestAllowsTest, LargestManifestIsRead) {
  std::string contents = manifestWith(quoted(origin));
  contents.insert(1, std::string(4096 - contents.size(), ' '));
  ScratchFolder folder;
  writeFile(folder / "m.json", contents);
  EXPECT_TRUE(manifestAllows(origin, folder / "m.json"));
}

TEST(ManifestAllowsTest, UnreadablePlacesAllowNothing) {
  ScratchFolder folder;
  EXPECT_FALSE(manifestAllows(origin, folder / "missing.json"));
  EXPECT_FALSE(manifestAllows(origin, folder.path()));
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(manifestAllows(origin, folder / "fifo")) << "a fifo must neither allow nor block";
}

TEST(RegisteredTest, AnyBrowsersManifestMayAllow) {
  ScratchFolder home;
  ScopedVariable config{"XDG_CONFIG_HOME", std::nullopt};
  const std::string file = "/NativeMessagingHosts/com.velmorrow.pendrel.chrome.json";
  EXPECT_FALSE(registered(origin, home.path()));

  writeFile(home / ".config/chromium" + file, manifestWith(quoted(other)));
  EXPECT_FALSE(registered(origin, home.path()));
  EXPECT_TRUE(registered(other, home.path())) << "the last browser of the table counts too";

  writeFile(home / ".config/google-chrome" + file, manifestWith(quoted(origin)));
  EXPECT_TRUE(registered(origin, home.path()));
  EXPECT_TRUE(registered(other, home.path())) << "a refusing manifest does not end the walk";
}

TEST(RegisteredTest, FollowsTheConfigurationFolder) {
  ScratchFolder home;
  ScratchFolder config;
  writeFile(config / "vivaldi/NativeMessagingHosts/com.velmorrow.pendrel.chrome.json", manifestWith(quoted(origin)));
  ScopedVariable unset{"XDG_CONFIG_HOME", std::nullopt};
  EXPECT_FALSE(registered(origin, home.path()));
  ScopedVariable set{"XDG_CONFIG_HOME", config.path()};
  EXPECT_TRUE(registered(origin, home.path()));
}

}  // namespace
}  // namespace pendrel::PendrelChromeHost
