// Which installed application a window belongs to, from its hints, without a display.
#include "app/platform/desktop_identity.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

TEST(DesktopIdentitiesTest, PrefersTheToolkitsIdThenTheClassThenTheProgram) {
  test::TempFolder folder;
  const std::string editor = std::filesystem::canonical(folder.write("bin/editor", "#!/bin/sh\n", 0755)).string();
  const std::string browser = std::filesystem::canonical(folder.write("bin/browser", "#!/bin/sh\n", 0755)).string();
  const DesktopIdentities identities({
      {.id = "org.example.Editor", .name = "Editor", .url = "/e", .exec = editor + " %F"},
      {.id = "org.example.Files", .name = "Dateien", .url = "/f", .startupWMClass = "Files"},
      {.id = "com.google.Chrome", .name = "Google Chrome", .url = "/c", .startupWMClass = "Google-chrome",
       .exec = browser},
      {.id = "org.example.Late", .name = "Late", .url = "/l", .startupWMClass = "Files", .tryExec = editor},
  });

  struct Case {
    const char* what;
    WindowHints hints;
    std::optional<DesktopIdentity> identity;
  };
  const Case cases[] = {
      {"the toolkit's id, with its extension", {"files", "Files", "org.example.Editor.desktop", browser},
       DesktopIdentity{"org.example.Editor", "Editor"}},
      {"a toolkit id of no entry gives way to the class", {"x", "Files", "org.example.Missing", std::nullopt},
       DesktopIdentity{"org.example.Files", "Dateien"}},
      {"the toolkit id through the identity table", {std::nullopt, std::nullopt, "google-chrome", std::nullopt},
       DesktopIdentity{"com.google.Chrome", "Google Chrome"}},
      {"StartupWMClass matches the class before the instance", {"Google-chrome", "Files", std::nullopt, std::nullopt},
       DesktopIdentity{"org.example.Files", "Dateien"}},
      {"StartupWMClass matches the instance", {"Google-chrome", "Chrome", std::nullopt, std::nullopt},
       DesktopIdentity{"com.google.Chrome", "Google Chrome"}},
      {"the program, first entry first", {"ed", "Ed", std::nullopt, editor},
       DesktopIdentity{"org.example.Editor", "Editor"}},
      {"no entry: the canonical id of the class", {"slack", "Slack", std::nullopt, "/usr/bin/slack"},
       DesktopIdentity{"com.tinyspeck.slackmacgap", "Slack"}},
      {"no entry: the class as it is", {"tool", "Tool", std::nullopt, std::nullopt}, DesktopIdentity{"Tool", "Tool"}},
      {"no entry and no class", {"tool", std::nullopt, std::nullopt, std::nullopt}, std::nullopt},
      {"an empty class", {"tool", "", std::nullopt, std::nullopt}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(identities.identify(c.hints), c.identity) << c.what;
}

}  // namespace
}  // namespace pendrel
