// Tests for a routine's systemd units: their text, install and uninstall through a fake systemctl, read-back, locate.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/diary/diary_schedule.h"
#include "core/platform/files.h"
#include "core/platform/process.h"
#include "tests/support/engine_errors.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

const UUID routine = *UUID::parse("3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3");
const std::string label = "com.velmorrow.pendrel.diary.3f2a9c1b-0d4e-4a5b-8c6d-7e8f90a1b2c3";

// A fake systemctl first on PATH that logs each call as one line and fails
// the calls whose first words are listed in "<bin>/fail" with status 1.
class UnitsTest : public ::testing::Test {
 protected:
  UnitsTest()
      : config_("XDG_CONFIG_HOME", folder / "config"),
        path_("PATH", (folder / "bin") + ":relative:" + std::string(std::getenv("PATH"))) {
    folder.write("bin/systemctl",
                 "#!/bin/sh\n"
                 "echo \"$*\" >> \"" + (folder / "calls") + "\"\n"
                 "if grep -qx \"$2\" \"" + (folder / "bin/fail") + "\" 2>/dev/null; then echo \"  no manager: $2  \"; exit 1; fi\n",
                 0755);
    tool = folder.write("tools/codex", "#!/bin/sh\n", 0755);
    cli = folder.write("app/PendrelCLI", "#!/bin/sh\n", 0755);
    std::filesystem::create_directories(folder / "work");
  }
  void failing(std::string_view command) { folder.write("bin/fail", std::string(command) + "\n"); }
  std::string calls() {
    auto text = readRegularFile(folder / "calls").value_or("");
    std::filesystem::remove(folder / "calls");
    return text;
  }
  std::string service() const { return DiarySchedule::servicePath(routine); }
  std::string timer() const { return DiarySchedule::timerPath(routine); }
  // systemd's own check of both units, as the user manager would load them.
  void verify() const {
    Process::Request request;
    request.program = "/usr/bin/systemd-analyze";
    request.arguments = {"verify", service(), timer()};
    const auto result = Process::run(request);
    EXPECT_EQ(result.status, 0) << result.output << result.error << readRegularFile(service()).value_or("");
  }

  test::TempFolder folder;
  test::ScopedVariable config_;
  test::ScopedVariable path_;
  std::string tool;
  std::string cli;
};

TEST_F(UnitsTest, InstallWritesVerifiedUnitsThatReadBack) {
  const std::string odd = "sp ace 'q' \"d\" %n $HOME \\b é\t";
  std::filesystem::create_directories(folder / odd);
  std::filesystem::create_directories(folder / "app dir %$é");
  const std::string oddCli = folder.write("app dir %$é/PendrelCLI", "#!/bin/sh\n", 0755);
  struct Case {
    std::string cli, database, directory;
  };
  for (const Case& c : {Case{cli, folder / "ledger.sqlite", folder / "work"},
                        Case{oddCli, folder / (odd + "/ledger.sqlite"), folder / odd}}) {
    const DiarySchedule::Runner runner{DiaryAgent::codex, tool, c.directory};
    DiarySchedule::install(routine, c.database, c.cli, runner);
    EXPECT_EQ(calls(), "--user daemon-reload\n--user enable --now " + label + ".timer\n");
    verify();
    EXPECT_EQ(DiarySchedule::installed(routine, c.database), runner);
    EXPECT_EQ(DiarySchedule::installed(routine, c.database + "x"), std::nullopt);
    DiarySchedule::uninstall(routine);
    calls();
  }
  DiarySchedule::install(routine, folder / "ledger.sqlite", cli, {DiaryAgent::codex, tool, folder / "work"});
  calls();
  // Installing again replaced the first units: uninstall ran first.
  DiarySchedule::install(routine, folder / "ledger.sqlite", cli, {DiaryAgent::claude, tool, folder / "work"});
  EXPECT_EQ(calls(), "--user is-enabled " + label + ".timer\n--user disable --now " + label +
                         ".timer\n--user daemon-reload\n--user daemon-reload\n--user enable --now " + label +
                         ".timer\n");
  EXPECT_EQ(DiarySchedule::installed(routine, folder / "ledger.sqlite")->agent, DiaryAgent::claude);
}

TEST_F(UnitsTest, ServiceAndTimerText) {
  const auto text = DiarySchedule::serviceUnit(routine, "/l/a%b$c", "/app/Pendrel$CLI%",
                                               {DiaryAgent::claude, "/x/claude", "/w"});
  EXPECT_NE(text.find("\nType=oneshot\n"), std::string::npos);
  EXPECT_NE(text.find("\nExecStart=\"/app/Pendrel$CLI%%\" \"diary-run\" \"/l/a%%b$$c\" "
                      "\"3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3\" \"claude\" \"/x/claude\" \"/w\"\n"),
            std::string::npos)
      << text;
  for (const char* line : {"\nStandardInput=null\n", "\nStandardOutput=null\n", "\nStandardError=null\n",
                           "\nNoNewPrivileges=yes\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  const auto timerText = DiarySchedule::timerUnit(routine);
  for (const char* line : {"\nOnActiveSec=0\n", "\nOnCalendar=*-*-* *:*:00\n", "\nWantedBy=timers.target\n"}) {
    EXPECT_NE(timerText.find(line), std::string::npos) << line;
  }
}

TEST_F(UnitsTest, ReadBackRefusesForeignOrDamagedUnits) {
  std::filesystem::create_directories(DiarySchedule::unitFolder());
  const std::string head = "[Service]\nExecStart=\"/app/cli\" \"diary-run\" \"/l\" ";
  const std::string id = "\"3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3\"";
  struct Case {
    std::string rest;
    bool found;
  };
  for (const Case& c : std::vector<Case>{
           {id + " \"codex\" \"/t\" \"/w\"\n", true},
           {id + " \"codex\" \"/t\" \"/w\" \"--force\"\n", true},
           {id + " \"codex\" \"/t\"\n", false},
           {id + " \"codex\" \"/t\" \"/w\" \"a\" \"b\"\n", false},
           {"\"3f2a9c1b-0d4e-4a5b-8c6d-7e8f90a1b2c3\" \"codex\" \"/t\" \"/w\"\n", false},
           {id + " \"gemini\" \"/t\" \"/w\"\n", false},
           {id + " \"codex\" \"/t\" \"/w\n", false},
           {id + " \"codex\" \"/t\" \"/w\\q\"\n", false},
       }) {
    replaceFile(service(), head + c.rest);
    EXPECT_EQ(DiarySchedule::installed(routine, "/l").has_value(), c.found) << c.rest;
  }
  std::filesystem::remove(service());
  EXPECT_EQ(DiarySchedule::installed(routine, "/l"), std::nullopt);
}

TEST_F(UnitsTest, FailuresKeepNoHalfSchedule) {
  const DiarySchedule::Runner runner{DiaryAgent::codex, tool, folder / "work"};
  const std::string database = folder / "ledger.sqlite";
  failing("enable");
  EXPECT_EQ(test::errorMessage([&] { DiarySchedule::install(routine, database, cli, runner); }),
            "The system couldn’t change the Diary schedule. no manager: enable");
  EXPECT_FALSE(std::filesystem::exists(service()));
  EXPECT_FALSE(std::filesystem::exists(timer()));

  // A path systemd refuses as an executable stops the install before any file or call.
  const std::string quotedCli = folder.write("it's/PendrelCLI", "#!/bin/sh\n", 0755);
  calls();
  EXPECT_NE(test::errorMessage([&] { DiarySchedule::install(routine, database, quotedCli, runner); }), "");
  EXPECT_FALSE(std::filesystem::exists(service()));
  EXPECT_EQ(calls(), "");

  failing("none");
  DiarySchedule::install(routine, database, cli, runner);
  failing("disable");
  EXPECT_EQ(test::errorMessage([&] { DiarySchedule::uninstall(routine); }),
            "The system couldn’t change the Diary schedule. no manager: disable");
  EXPECT_TRUE(std::filesystem::exists(service()));
  EXPECT_TRUE(std::filesystem::exists(timer()));

  // Without a user manager nothing counts as enabled and the files still go.
  failing("is-enabled");
  calls();
  DiarySchedule::uninstall(routine);
  EXPECT_EQ(calls(), "--user is-enabled " + label + ".timer\n--user daemon-reload\n");
  EXPECT_FALSE(std::filesystem::exists(service()));
  EXPECT_FALSE(std::filesystem::exists(timer()));
}

// Shells that print a banner, answer with several lines, refuse -lic or hang.
TEST(DiaryLocateTest, ShellLookupTakesTheLastExecutableLine) {
  test::TempFolder folder;
  const std::string tool = folder.write("bin/tool", "#!/bin/sh\n", 0755);
  const std::string other = folder.write("bin/other", "#!/bin/sh\n", 0755);
  folder.write("bin/plain", "x", 0644);
  struct Case {
    std::string script;
    std::optional<std::string> found;
  };
  for (const Case& c : std::vector<Case>{
           {"echo 'Welcome!'; echo '  " + tool + "  '", tool},
           {"echo " + other + "; echo " + tool + "; echo not-a-path; echo " + (folder / "bin/plain"), tool},
           {"echo " + tool + "; echo " + other, other},
           {"[ \"$1\" = -lic ] && [ \"$2\" = 'command -v probe' ] && echo " + tool, tool},
           {"echo " + (folder / "bin/missing"), std::nullopt},
       }) {
    const auto shell = folder.write("shell", "#!/bin/sh\n" + c.script + "\n", 0755);
    EXPECT_EQ(DiarySchedule::shellLookup("probe", shell), c.found) << c.script;
  }
  // A shell that hangs is stopped at the limit, its children with it; what it printed still counts.
  const auto hanging = folder.write("hang", "#!/bin/sh\necho " + tool + "\nsleep 30 &\nwait\n", 0755);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(DiarySchedule::shellLookup("probe", hanging, std::chrono::milliseconds(300)), tool);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));

  // From a terminal (this test run again under script(1)) the interactive
  // shell has no terminal to stop itself on.
  if (std::getenv("QUILLFEN_UNDER_TERMINAL") != nullptr) {
    // A login shell sets its own PATH, so the probe names the tool by its path.
    EXPECT_EQ(DiarySchedule::shellLookup(tool, "/bin/bash", std::chrono::seconds(30)), tool);
    return;
  }
  Process::Request request;
  request.program = "/usr/bin/script";
  request.arguments = {"-qec",
                       "env QUILLFEN_UNDER_TERMINAL=1 " + std::filesystem::read_symlink("/proc/self/exe").string() +
                           " --gtest_filter=DiaryLocateTest.ShellLookupTakesTheLastExecutableLine",
                       "/dev/null"};
  request.timeLimit = std::chrono::seconds(90);
  const auto underTerminal = Process::run(request);
  EXPECT_FALSE(underTerminal.timedOut);
  EXPECT_EQ(underTerminal.status, 0) << underTerminal.output;
}

TEST(DiaryLocateTest, FallsBackToTheUsualFolders) {
  test::TempFolder folder;
  test::ScopedVariable home("HOME", folder.path());
  test::ScopedVariable path("PATH", "/nonexistent");
  const std::string claude = folder.write(".claude/local/claude", "#!/bin/sh\n", 0755);
  if (!std::filesystem::exists("/usr/local/bin/claude") && !std::filesystem::exists("/home/linuxbrew/.linuxbrew/bin/claude")) {
    EXPECT_EQ(DiarySchedule::locate(DiaryAgent::claude), claude);
  }
  const std::string codex = folder.write(".bun/bin/codex", "#!/bin/sh\n", 0755);
  folder.write(".local/bin/codex", "not executable", 0644);
  if (!std::filesystem::exists("/usr/local/bin/codex") && !std::filesystem::exists("/home/linuxbrew/.linuxbrew/bin/codex")) {
    EXPECT_EQ(DiarySchedule::locate(DiaryAgent::codex), codex);
  }
}

}  // namespace
}  // namespace pendrel
