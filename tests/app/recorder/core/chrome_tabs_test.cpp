// Chrome tab reads: the decision procedure against scripted answers, four-character codes, and the Linux answers.
#include "app/recorder/core/chrome_tabs.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace pendrel::ChromeTabs {
namespace {

// Chrome as a script: the front window ids it answers in turn (the last one
// repeats) and the properties of its windows; it records what was asked.
struct ScriptedChrome {
  std::deque<std::optional<std::string>> fronts;
  std::map<std::string, std::map<WindowProperty, std::string>> windows;
  std::vector<std::string> asked = {};

  Reading read() {
    return readWindow(
        [this] {
          asked.push_back("front");
          std::optional<std::string> front = fronts.front();
          if (fronts.size() > 1) fronts.pop_front();
          return front;
        },
        [this](WindowProperty property, const std::string& window) -> std::optional<std::string> {
          asked.push_back(property == WindowProperty::mode ? "mode" : property == WindowProperty::url ? "url" : "name");
          const auto found = windows[window].find(property);
          if (found == windows[window].end()) return std::nullopt;
          return found->second;
        });
  }
};

const std::string page = "https://docs.example.com/guide?x=1#top";

TEST(ChromeTabsTest, ReadWindowDecides) {
  using Kind = Reading::Kind;
  using P = WindowProperty;
  const Reading tab{Kind::tab, TabAddress::parse(page), std::nullopt};
  Reading named = tab;
  named.windowName = "Client work";
  struct Case {
    const char* what;
    ScriptedChrome chrome;
    Reading expected;
    std::vector<std::string> asked;
  };
  const Case cases[] = {
      {"not frontmost", {{std::nullopt}, {}}, {}, {"front"}},
      {"tab without a given name", {{"1"}, {{"1", {{P::mode, "normal"}, {P::url, page}}}}}, tab,
       {"front", "mode", "url", "name", "front"}},
      {"blank given name", {{"1"}, {{"1", {{P::mode, "normal"}, {P::url, page}, {P::windowName, " \n\t "}}}}}, tab,
       {"front", "mode", "url", "name", "front"}},
      {"given name trimmed",
       {{"1"}, {{"1", {{P::mode, "normal"}, {P::url, page}, {P::windowName, "\n Client work \u00a0"}}}}}, named,
       {"front", "mode", "url", "name", "front"}},
      {"incognito", {{"1"}, {{"1", {{P::mode, "incognito"}, {P::url, page}}}}}, {Kind::privateWindow},
       {"front", "mode", "front"}},
      {"browser page", {{"1"}, {{"1", {{P::mode, "normal"}, {P::url, "chrome://newtab/"}}}}}, {Kind::normalWindow},
       {"front", "mode", "url", "front"}},
      {"missing URL", {{"1"}, {{"1", {{P::mode, "normal"}}}}}, {Kind::normalWindow}, {"front", "mode", "url", "front"}},
      {"unknown mode", {{"1"}, {{"1", {{P::mode, "kiosk"}, {P::url, page}}}}}, {}, {"front", "mode"}},
      {"no mode", {{"1"}, {}}, {}, {"front", "mode"}},
      {"front window changed", {{"1", "2"}, {{"1", {{P::mode, "normal"}, {P::url, page}}}}}, {},
       {"front", "mode", "url", "name", "front"}},
      {"front window closed", {{"1", std::nullopt}, {{"1", {{P::mode, "incognito"}}}}}, {}, {"front", "mode", "front"}},
      {"changed after a browser page", {{"1", "2"}, {{"1", {{P::mode, "normal"}}}}}, {},
       {"front", "mode", "url", "front"}},
  };
  for (Case c : cases) {
    EXPECT_EQ(c.chrome.read(), c.expected) << c.what;
    EXPECT_EQ(c.chrome.asked, c.asked) << c.what;
  }
}

TEST(ChromeTabsTest, FourCharacterCodes) {
  static_assert(fourCC("core") == 0x636F7265);
  EXPECT_EQ(fourCC("getd"), 0x67657464u);
  EXPECT_EQ(fourCC("ID  "), 0x49442020u);
  EXPECT_EQ(fourCC("----"), 0x2D2D2D2Du);
  EXPECT_EQ(fourCC(""), 0u);
  // Only the last four bytes stay in 32 bits.
  EXPECT_EQ(fourCC("xcore"), fourCC("core"));
}

TEST(ChromeTabsTest, LinuxAnswers) {
  EXPECT_EQ(read(getpid()), Reading{});
  EXPECT_EQ(access(getpid(), false), Access::unavailable);
  EXPECT_EQ(access(getpid(), true), Access::unavailable);
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(access(child, false), Access::notRunning);
  EXPECT_EQ(access(0, false), Access::unavailable);
}

}  // namespace
}  // namespace pendrel::ChromeTabs
