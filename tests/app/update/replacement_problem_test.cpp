// Whether a copy can replace itself, asked of a file system and process that each case describes.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/update/update_installer.h"

namespace pendrel {
namespace {

// Answers for one case; anything not listed is writable, owned by user 1000 and on a writable volume.
class ScriptedProbe : public UpdateInstaller::FileSystemProbe {
 public:
  std::optional<bool> readOnlyVolume(const std::string&) const override { return readOnly; }
  bool exists(const std::string& path) const override { return present.count(path) != 0; }
  std::optional<std::string> environment(const char* name) const override {
    const auto found = variables.find(name);
    return found == variables.end() ? std::nullopt : std::optional(found->second);
  }
  bool writable(const std::string& path) const override { return locked.count(path) == 0; }
  std::optional<uid_t> owner(const std::string& path) const override {
    const auto found = owners.find(path);
    return found == owners.end() ? 1000 : found->second;
  }
  uid_t effectiveUser() const override { return user; }

  std::optional<bool> readOnly = false;
  std::set<std::string> present;
  std::map<std::string, std::string> variables;
  std::set<std::string> locked;
  std::map<std::string, uid_t> owners;
  uid_t user = 1000;
};

TEST(ReplacementProblemTest, EachReasonInItsOrder) {
  const std::string unsignedText = "This copy isn't signed for automatic updates.";
  const std::string readOnly =
      "Quillfen is running from the installer or a read-only location. Unpack it into a folder you own first, then "
      "it can update itself.";
  const std::string notWritable =
      "Quillfen can't replace itself in /home/ada/opt because that folder isn't writable for your account.";
  const std::vector<std::string> keys = {"key"};
  struct Case {
    const char* name;
    std::optional<std::string> install;
    std::vector<std::string> keys;
    std::function<void(ScriptedProbe&)> arrange;
    std::optional<std::string> problem;
  };
  const auto nothing = [](ScriptedProbe&) {};
  const Case cases[] = {
      {"a writable install of its user", "/home/ada/opt/Quillfen", keys, nothing, std::nullopt},
      {"no install", std::nullopt, keys, nothing, unsignedText},
      {"no key, even read-only", "/home/ada/opt/Quillfen", {}, [](ScriptedProbe& p) { p.readOnly = true; },
       unsignedText},
      {"a read-only volume, even writable", "/home/ada/opt/Quillfen", keys,
       [](ScriptedProbe& p) { p.readOnly = true; }, readOnly},
      {"a volume that cannot be asked", "/home/ada/opt/Quillfen", keys,
       [](ScriptedProbe& p) { p.readOnly.reset(); }, std::nullopt},
      {"an AppImage", "/home/ada/opt/Quillfen", keys,
       [](ScriptedProbe& p) { p.variables["APPIMAGE"] = "/home/ada/Quillfen.AppImage"; }, readOnly},
      {"a Flatpak", "/home/ada/opt/Quillfen", keys, [](ScriptedProbe& p) { p.present.insert("/.flatpak-info"); },
       readOnly},
      {"a snap", "/snap/quillfen/12/Quillfen", keys, nothing, readOnly},
      {"a folder it cannot write", "/home/ada/opt/Quillfen", keys,
       [](ScriptedProbe& p) { p.locked.insert("/home/ada/opt"); }, notWritable},
      {"an install it cannot write", "/home/ada/opt/Quillfen", keys,
       [](ScriptedProbe& p) { p.locked.insert("/home/ada/opt/Quillfen"); }, notWritable},
      {"another user's install", "/home/ada/opt/Quillfen", keys,
       [](ScriptedProbe& p) { p.owners["/home/ada/opt/Quillfen"] = 1001; }, notWritable},
      {"run as root", "/home/ada/opt/Quillfen", keys,
       [](ScriptedProbe& p) {
         p.user = 0;
         p.owners["/home/ada/opt/Quillfen"] = 0;
       },
       notWritable},
  };
  for (const auto& c : cases) {
    ScriptedProbe probe;
    c.arrange(probe);
    EXPECT_EQ(UpdateInstaller::replacementProblem(c.install, c.keys, probe), c.problem) << c.name;
  }
}

}  // namespace
}  // namespace pendrel
