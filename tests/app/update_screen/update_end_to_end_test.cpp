// A packaged Quillfen installed in a folder of its own updates itself: prepared over https, swapped once it quits, reopened.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <filesystem>
#include <regex>

#include "app/update/swap_script.h"
#include "app/update/update_installer.h"
#include "tests/app/update_screen/installed_copies.h"
#include "tests/app/update/release_fixture.h"
#include "tests/app/update/tls_front.h"
#include "tests/support/http_server.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/virtual_display.h"
#include "tests/support/wait_for.h"

extern char** environ;

namespace pendrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using Window = test::QuillfenWindow;
using test::quillfenWindow;
using test::versionOf;
using test::screenshot;

TEST(UpdateEndToEndTest, APackagedCopyUpdatesItselfOrComesBackAsItWas) {
  const test::VirtualDisplay display("1280x800x24");
  static int argc = 1;
  static char name[] = "update-screen-test";
  static char* argv[] = {name, nullptr};
  QGuiApplication grabber(argc, argv);

  test::TempFolder temp;
  const test::CopyHome home(temp);
  const std::string bin = PENDREL_BIN_DIR;
  ASSERT_EQ(test::runProgram({bin + "/PendrelCLI", "init", "--timezone", "UTC"}).status, 0);
  ASSERT_EQ(test::runProgram({bin + "/PendrelCLI", "project", "add", "Launch", "--kind", "internal"}).status, 0);

  // The build packaged as it is and again as 99.0.0; the first is installed.
  const std::string package = std::string(PENDREL_SOURCE_DIR) + "/scripts/package.sh";
  const test::ProgramRun current = test::runProgram({package, bin + "/..", temp / "dist"});
  ASSERT_EQ(current.status, 0) << current.err;
  const test::ProgramRun next = test::runProgram({package, "--version", "99.0.0", bin + "/..", temp / "dist"});
  ASSERT_EQ(next.status, 0) << next.err;
  const std::string nextArchive = next.out.substr(0, next.out.find('\n'));
  EXPECT_EQ(fs::path(nextArchive).filename(), "Quillfen-99.0.0-" + Release::currentArchitecture() + ".tar.gz");
  fs::create_directories(temp / "apps");
  ASSERT_EQ(test::runProgram({"tar", "-x", "-z", "-f", current.out.substr(0, current.out.find('\n')), "-C",
                              temp / "apps"})
                .status,
            0);
  const std::string install = temp / "apps/Quillfen";
  ASSERT_EQ(versionOf(install), Release::buildVersion() + "\n");

  const test::SigningKey key(temp.path());
  test::HttpTestServer server([&](const test::HttpRequest&, test::HttpExchange& exchange) {
    exchange.reply(200, test::readBytes(nextArchive));
  });
  test::TlsFront front(temp.path(), server.port());
  const auto feed =
      UpdateFeed::decode(test::signedFeed(key, temp.path(), "99.0.0", nextArchive, front.root() + "/next.tar.gz"));
  ASSERT_TRUE(feed);
  UpdateInstaller::Transfer transfer = UpdateInstaller::Transfer::archive();
  transfer.certificates = front.certificate();
  const UpdateInstaller::RunningCopy running{install, Release::buildVersion(), Release::currentArchitecture(),
                                             {key.publicKey}};
  ASSERT_EQ(UpdateInstaller::replacementProblem(install, running.publicKeys),
            "Quillfen can't replace itself in " + temp / "apps" +
                " because that folder isn't writable for your account.")
      << "tests run as root, whom the check refuses";

  pid_t first = -1;
  const std::string program = install + "/bin/Quillfen";
  char* programArgv[] = {const_cast<char*>(program.c_str()), nullptr};
  ASSERT_EQ(posix_spawn(&first, program.c_str(), nullptr, nullptr, programArgv, environ), 0);
  auto window = test::waitFor<Window>([] { return quillfenWindow(0); }, 60s);
  ASSERT_TRUE(window) << "no Quillfen window";
  EXPECT_EQ(window->pid, first);
  screenshot(*window, "update-1-installed.png");

  // The staged copy disappears before the swap: the old copy comes back as it was.
  const std::string staged = UpdateInstaller::prepare(*feed, running, {}, transfer);
  UpdateInstaller::scheduleSwap(staged, install, true, "99.0.0", first);
  fs::remove_all(staged);
  ASSERT_EQ(::kill(first, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(first, &status, 0), first);
  auto returned = test::waitFor<Window>([&] { return quillfenWindow(window->pid); }, 60s);
  ASSERT_TRUE(returned) << "the old copy did not come back";
  screenshot(*returned, "update-2-restored.png");
  EXPECT_EQ(versionOf(install), Release::buildVersion() + "\n");

  // Prepared again from the kept archive, and swapped in once the running copy quits.
  std::vector<double> reports;
  const std::string again =
      UpdateInstaller::prepare(*feed, running, [&](double fraction) { reports.push_back(fraction); }, transfer);
  EXPECT_EQ(reports, std::vector<double>{1.0});
  EXPECT_EQ(server.requests().size(), 1u);
  UpdateInstaller::scheduleSwap(again, install, true, "99.0.0", returned->pid);
  test::quitCopy(returned->pid);
  auto updated = test::waitFor<Window>([&] { return quillfenWindow(returned->pid); }, 60s);
  ASSERT_TRUE(updated) << "the new copy did not open";
  screenshot(*updated, "update-3-updated.png");
  EXPECT_EQ(versionOf(install), "99.0.0\n");
  EXPECT_FALSE(fs::exists(temp / "apps/.Quillfen-update/99.0.0/Previous"));
  test::quitCopy(updated->pid);
}

}  // namespace
}  // namespace pendrel
