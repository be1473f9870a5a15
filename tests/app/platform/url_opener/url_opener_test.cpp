// Opening addresses: https only for the web, and an app link only where the desktop has a handler for its scheme.
#include "app/platform/url_opener.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "tests/support/temp_folder.h"
#include "tests/support/wait_for.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

// One desktop for the whole program, set before GIO first reads it: a
// handler for "codex" and "https" links whose script records what it got;
// nothing for "claude".
class UrlOpenerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new test::TempFolder;
    const std::string script = folder->write("record.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> " + (*folder / "opened") + "\n", 0755);
    folder->write("data/applications/recorder.desktop",
                  "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + script +
                      " %u\nMimeType=x-scheme-handler/codex;x-scheme-handler/https;\n");
    // As "xdg-mime default" records a handler.
    folder->write("config/mimeapps.list",
                  "[Default Applications]\nx-scheme-handler/codex=recorder.desktop\n"
                  "x-scheme-handler/https=recorder.desktop\n");
    ::mkdir((*folder / "system").c_str(), 0755);
    ::setenv("XDG_DATA_HOME", (*folder / "data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (*folder / "system").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (*folder / "config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (*folder / "system").c_str(), 1);
  }
  static void TearDownTestSuite() { delete folder; }

  // The addresses the handler received so far, one a line.
  static std::string opened() {
    std::ifstream file(*folder / "opened");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // Waits until the handler has recorded `count` lines.
  static std::string openedLines(std::size_t count) {
    return test::waitFor<std::string>(
               [&]() -> std::optional<std::string> {
                 std::string text = opened();
                 if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= count) return text;
                 return std::nullopt;
               },
               10s)
        .value_or(opened());
  }

  static test::TempFolder* folder;
};

test::TempFolder* UrlOpenerTest::folder = nullptr;

const std::string codexLink = "codex://threads/0F5C2A9E-3B1D-4C6E-8A7F-9D2B1E4C5A60";

TEST_F(UrlOpenerTest, WebAddressesAreHttpsWithAHost) {
  struct Case {
    std::string url;
    bool web;
  };
  const Case cases[] = {
      {"https://github.com/acme/site", true},
      {"HTTPS://github.com/acme/site/pull/7", true},
      {"http://github.com/acme/site", false},
      {"https:///path", false},
      {"https:github.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://github.com/a b", false},
      {"https://github.com/a\"onclick", false},
      {"github.com/acme", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlOpener::isWebAddress(c.url), c.web) << c.url;
}

TEST_F(UrlOpenerTest, AppLinksOpenOnlyWithAHandler) {
  EXPECT_TRUE(UrlOpener::hasHandler(codexLink));
  EXPECT_FALSE(UrlOpener::hasHandler("claude://resume?session=x"));
  EXPECT_FALSE(UrlOpener::open("claude://resume?session=0F5C2A9E-3B1D-4C6E-8A7F-9D2B1E4C5A60"));
  const std::string earlier = opened();
  ASSERT_TRUE(UrlOpener::open(codexLink));
  const std::string text = openedLines(static_cast<std::size_t>(std::count(earlier.begin(), earlier.end(), '\n')) + 1);
  EXPECT_NE(text.find(codexLink + "\n"), std::string::npos);
}

TEST_F(UrlOpenerTest, OnlyHttpsReachesTheBrowser) {
  const std::string earlier = opened();
  const auto before = static_cast<std::size_t>(std::count(earlier.begin(), earlier.end(), '\n'));
  EXPECT_FALSE(UrlOpener::open("http://example.com/"));
  EXPECT_FALSE(UrlOpener::open("file:///etc/passwd"));
  EXPECT_FALSE(UrlOpener::open("https:///nohost"));
  EXPECT_FALSE(UrlOpener::open("not a url"));
  ASSERT_TRUE(UrlOpener::open("https://github.com/acme/site/pull/7"));
  const std::string text = openedLines(before + 1);
  EXPECT_NE(text.find("https://github.com/acme/site/pull/7\n"), std::string::npos);
  EXPECT_EQ(text.find("http://example.com/"), std::string::npos);
  EXPECT_EQ(text.find("passwd"), std::string::npos);
}

}  // namespace
}  // namespace pendrel
