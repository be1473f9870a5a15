// A packaged 1.0.0 finds 1.1.0 in its feed, prepares it behind the sidebar notice, and on the notice's click
// quits, swaps and reopens as 1.1.0 over the same ledger, where Help → Check for Updates… finds it up to date; the
// GUI thread's timer latency is logged during the download.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>

#include "tests/app/update/release_fixture.h"
#include "tests/app/update/tls_front.h"
#include "tests/app/update_screen/installed_copies.h"
#include "tests/support/http_server.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/screen_session.h"

extern char** environ;

namespace pendrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Ends the copies a test started, by their process ids, however the test ends.
struct Reaper {
  std::vector<pid_t> pids;
  ~Reaper() {
    for (const pid_t pid : pids) {
      ::kill(pid, SIGTERM);
      // The first copy is the test's child, which must be reaped; the reopened one is not.
      test::waitFor<bool>(
          [&]() -> std::optional<bool> {
            if (::waitpid(pid, nullptr, WNOHANG) == pid || ::kill(pid, 0) != 0) return true;
            return std::nullopt;
          },
          30s);
    }
  }
};

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The release repacked with `size` bytes that do not compress, so that its download takes a while.
std::string padded(const std::string& archive, const std::string& folder, std::size_t size) {
  fs::create_directories(folder);
  test::mustRun({"tar", "-x", "-z", "-f", archive, "-C", folder});
  std::mt19937_64 random(7);
  std::string bytes(size, '\0');
  for (std::size_t at = 0; at + 8 <= size; at += 8) {
    const auto value = random();
    std::memcpy(bytes.data() + at, &value, 8);
  }
  std::ofstream(folder + "/Quillfen/share/quillfen/padding.bin", std::ios::binary) << bytes;
  const std::string result = folder + ".tar.gz";
  test::mustRun({"tar", "-c", "-z", "-f", result, "-C", folder, "Quillfen"});
  return result;
}

// The notice's plate on a grab of the main window: the selected-sidebar fill above the sidebar's bottom row.
std::optional<QRect> noticePlate(const QImage& image) {
  const QColor plate("#2A2A2E");
  const int x = 100;
  int bottom = -1;
  for (int y = image.height() - 1; y > image.height() / 2; --y) {
    const bool filled = image.pixelColor(x, y) == plate;
    if (filled && bottom < 0) bottom = y;
    if (!filled && bottom >= 0) {
      // Measured across the plate's top margin, above the text, below the rounded corners' tightest part.
      const int row = y + 4;
      int left = x;
      while (left > 0 && image.pixelColor(left - 1, row) == plate) --left;
      int right = x;
      while (right < image.width() - 1 && image.pixelColor(right + 1, row) == plate) ++right;
      return QRect(QPoint(left, y + 1), QPoint(right, bottom));
    }
  }
  return std::nullopt;
}

// Whether the plate's icon (at its left end) is drawn in the accent colour.
bool accentIcon(const QImage& image, const QRect& plate) {
  for (int y = plate.top(); y <= plate.bottom(); ++y) {
    for (int x = plate.left() + 8; x < plate.left() + 28; ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (std::abs(pixel.red() - 0x58) < 12 && std::abs(pixel.green() - 0x56) < 12 && std::abs(pixel.blue() - 0xD6) < 12) {
        return true;
      }
    }
  }
  return false;
}

TEST(UpdateNoticeScreenTest, TheNoticeReachesRestartAndItsClickReopensTheNewVersionOverTheSameLedger) {
  const bool root = ::geteuid() == 0;
  std::optional<test::ScopedVariable> temporary;
  if (root) temporary.emplace("TMPDIR", "/tmp");
  test::TempFolder temp;
  const test::VirtualDisplay display("1280x800x24");
  static int argc = 1;
  static char name[] = "update-notice-screen-test";
  static char* argv[] = {name, nullptr};
  QGuiApplication grabber(argc, argv);

  const test::CopyHome home(temp);
  const std::string bin = PENDREL_BIN_DIR;
  ASSERT_EQ(test::runProgram({bin + "/PendrelCLI", "init", "--timezone", "UTC"}).status, 0);
  ASSERT_EQ(test::runProgram({bin + "/PendrelCLI", "project", "add", "Launch", "--kind", "internal"}).status, 0);
  ASSERT_EQ(test::runProgram({bin + "/PendrelCLI", "project", "add", "Harbor", "--kind", "internal"}).status, 0);
  const std::string projects = test::runProgram({bin + "/PendrelCLI", "project", "list"}).out;

  // 1.0.0 is installed; 1.1.0, a hundred megabytes more, is announced by a signed feed over https.
  const std::string package = std::string(PENDREL_SOURCE_DIR) + "/scripts/package.sh";
  const test::ProgramRun current = test::runProgram({package, "--version", "1.0.0", bin + "/..", temp / "dist"});
  ASSERT_EQ(current.status, 0) << current.err;
  const test::ProgramRun next = test::runProgram({package, "--version", "1.1.0", bin + "/..", temp / "dist"});
  ASSERT_EQ(next.status, 0) << next.err;
  const std::string archive = padded(firstLine(next.out), temp / "next", 100u << 20);
  fs::create_directories(temp / "apps");
  test::mustRun({"tar", "-x", "-z", "-f", firstLine(current.out), "-C", temp / "apps"});
  const std::string install = temp / "apps/Quillfen";
  ASSERT_EQ(test::versionOf(install), "1.0.0\n");

  const test::SigningKey key(temp.path());
  const std::string body = test::readBytes(archive);
  std::atomic<bool> downloading = false;
  std::atomic<bool> sent = false;
  std::atomic<int> feedRequests = 0;
  std::string feed;
  test::HttpTestServer server([&](const test::HttpRequest& request, test::HttpExchange& exchange) {
    if (request.target == "/updates/latest.json") {
      exchange.reply(200, feed);
      ++feedRequests;
      return;
    }
    downloading = true;
    exchange.reply(200, body);
    sent = true;
  });
  test::TlsFront front(temp.path(), server.port());
  feed = test::signedFeed(key, temp.path(), "1.1.0", archive, front.root() + "/Quillfen-1.1.0.tar.gz");
  ::chmod(front.certificate().c_str(), 0644);
  const std::string latencyLog = temp / "latency.log";
  // The replacement check refuses root: the install and its home go to nobody.
  test::handOver(temp.path());

  test::ScopedVariable hooks[] = {{"QUILLFEN_TEST_UPDATE_FEED", front.root() + "/updates/latest.json"},
                                  {"QUILLFEN_TEST_UPDATE_KEYS", key.publicKey},
                                  {"QUILLFEN_TEST_UPDATE_CERTIFICATES", front.certificate()},
                                  {"QUILLFEN_TEST_UPDATE_FIRST_DELAY_MS", "3000"},
                                  {"QUILLFEN_TEST_LATENCY_LOG", latencyLog}};
  std::vector<std::string> command = test::unprivileged();
  command.push_back(install + "/bin/Quillfen");
  if (root) {
    std::vector<std::string> version = command;
    version.push_back("--version");
    // A build tree in a folder only root may enter (a CI home) has libraries nobody cannot load.
    if (test::runProgram(version).out != "1.0.0\n") GTEST_SKIP() << "nobody cannot run the installed copy here";
  }
  std::vector<char*> commandArgv;
  for (auto& word : command) commandArgv.push_back(word.data());
  commandArgv.push_back(nullptr);
  pid_t first = -1;
  ASSERT_EQ(posix_spawn(&first, commandArgv[0], nullptr, nullptr, commandArgv.data(), environ), 0);
  Reaper reaper{{first}};
  const auto window = test::waitFor<test::QuillfenWindow>([] { return test::quillfenWindow(0); }, 60s);
  ASSERT_TRUE(window) << "no Quillfen window";
  test::screenshot(*window, "update-notice-0-started.png");

  // The program's latency probe logs each second how long its GUI thread kept a 4 ms timer waiting; the
  // seconds of the download are read once it is over.
  const auto wallClock = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  ASSERT_TRUE(test::waitFor<bool>([&] { return downloading ? std::optional(true) : std::nullopt; }, 60s))
      << "the release was never asked for";
  const long long downloadStart = wallClock();
  // Kept to be looked at, not judged: the download may be over before the grab.
  std::this_thread::sleep_for(300ms);
  test::screenshot(*window, "update-notice-1-downloading.png");
  ASSERT_TRUE(test::waitFor<bool>([&] { return sent ? std::optional(true) : std::nullopt; }, 120s));
  const long long downloadEnd = wallClock();
  std::this_thread::sleep_for(1500ms);
  std::ifstream log(latencyLog);
  long long second = 0;
  long count = 0;
  long median = 0;
  long longest = 0;
  std::vector<long> medians;
  long slowest = 0;
  long gaps = 0;
  while (log >> second >> count >> median >> longest) {
    std::cout << "  second ending " << second - downloadStart << " ms after the download began: " << count
              << " gaps, median " << median << " us, longest " << longest << " us" << std::endl;
    if (second < downloadStart || second > downloadEnd + 1000) continue;
    medians.push_back(median);
    slowest = std::max(slowest, longest);
    gaps += count;
  }
  std::sort(medians.begin(), medians.end());
  ASSERT_FALSE(medians.empty()) << "the probe logged nothing during the download";
  std::cout << "GUI thread during the " << (body.size() >> 20) << " MiB download (" << downloadEnd - downloadStart
            << " ms): " << gaps << " firings of a 4 ms timer, median gap of the seconds "
            << medians[medians.size() / 2] << " us, longest gap " << slowest << " us" << std::endl;
  RecordProperty("download_ms", static_cast<int>(downloadEnd - downloadStart));
  RecordProperty("longest_gap_us", static_cast<int>(slowest));

  // Staged, the notice stops turning and shows the restart in the accent colour.
  const std::string staged = temp / "apps/.Quillfen-update/1.1.0/Quillfen";
  // Downloading, then checking and staging: a notice on the plate all along.
  QImage ready;
  std::optional<QRect> plate;
  std::string seen = "no staged copy";
  const auto settled = test::waitFor<bool>(
      [&]() -> std::optional<bool> {
        if (!fs::exists(staged + "/share/quillfen/release.json")) return std::nullopt;
        seen = "no plate";
        const QImage before = test::screenshot(*window, "update-notice-2-ready.png");
        std::this_thread::sleep_for(300ms);
        ready = test::screenshot(*window, "update-notice-2-ready.png");
        plate = noticePlate(ready);
        if (!plate) return std::nullopt;
        seen = "a plate at " + std::to_string(plate->x()) + "," + std::to_string(plate->y()) + " " +
               std::to_string(plate->width()) + "x" + std::to_string(plate->height());
        if (before.copy(*plate) != ready.copy(*plate)) seen += " still changing";
        if (!accentIcon(ready, *plate)) seen += " without the accent icon";
        if (before.copy(*plate) != ready.copy(*plate) || !accentIcon(ready, *plate)) return std::nullopt;
        return true;
      },
      60s);
  ASSERT_TRUE(settled) << "the notice never settled on the restart: " << seen;
  EXPECT_EQ(ready.pixelColor(plate->left() + 4, plate->center().y()), QColor("#2A2A2E"));
  // The plate fills the bottom bar between its margins of 12.
  EXPECT_GE(plate->width(), 190);

  ASSERT_EQ(test::runProgram({"xdotool", "mousemove", "--window", std::to_string(window->id),
                              std::to_string(plate->center().x()), std::to_string(plate->center().y()), "click", "1"})
                .status,
            0);
  const int checks = feedRequests;
  int status = 0;
  ASSERT_EQ(::waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const auto updated = test::waitFor<test::QuillfenWindow>([&] { return test::quillfenWindow(window->pid); }, 90s);
  ASSERT_TRUE(updated) << "the new copy did not open";
  reaper.pids.push_back(updated->pid);
  // The new copy shows the ledger's projects in its sidebar, and no notice: it is the newest version.
  QImage reopened;
  const auto shown = test::waitFor<bool>(
      [&]() -> std::optional<bool> {
        reopened = test::screenshot(*updated, "update-notice-3-reopened.png");
        const QColor chrome("#111113");
        for (int y = 250; y < 400; ++y) {
          if (reopened.pixelColor(27, y) != chrome) return true;
        }
        return std::nullopt;
      },
      60s);
  EXPECT_TRUE(shown) << "the reopened copy never showed its projects";
  ASSERT_TRUE(test::waitFor<bool>([&] { return feedRequests > checks ? std::optional(true) : std::nullopt; }, 60s))
      << "the reopened copy never checked";
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(noticePlate(test::screenshot(*updated, "update-notice-3-reopened.png")), std::nullopt);
  EXPECT_EQ(test::versionOf(install), "1.1.0\n");
  EXPECT_EQ(test::runProgram({bin + "/PendrelCLI", "project", "list"}).out, projects);
  EXPECT_NE(projects.find("Launch"), std::string::npos);

  // Help, then its last item, "Check for Updates…": the new copy says it is up to date.
  const auto otherWindow = [&](const std::vector<std::string>& known) {
    return test::waitFor<std::string>(
        [&]() -> std::optional<std::string> {
          const test::ProgramRun shown =
              test::runProgram({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(updated->pid)});
          std::istringstream lines(shown.out);
          for (std::string id; std::getline(lines, id);) {
            if (!id.empty() && std::find(known.begin(), known.end(), id) == known.end()) return id;
          }
          return std::nullopt;
        },
        30s);
  };
  const std::string main = std::to_string(updated->id);
  ASSERT_EQ(test::runProgram({"xdotool", "mousemove", "--window", main, "161", "10", "click", "1"}).status, 0);
  const auto menu = otherWindow({main});
  ASSERT_TRUE(menu) << "the Help menu did not open";
  std::this_thread::sleep_for(500ms);
  const QImage help = QGuiApplication::primaryScreen()->grabWindow(std::stoul(*menu)).toImage();
  test::ScreenSession::save(help, "update-notice-4-help-menu.png");
  ASSERT_EQ(test::runProgram({"xdotool", "mousemove", "--window", *menu, std::to_string(help.width() / 2),
                              std::to_string(help.height() - 14), "click", "1"})
                .status,
            0);
  const auto alert = otherWindow({main, *menu});
  ASSERT_TRUE(alert) << "no alert";
  std::this_thread::sleep_for(1s);
  const QImage upToDate = QGuiApplication::primaryScreen()->grabWindow(std::stoul(*alert)).toImage();
  test::ScreenSession::save(upToDate, "update-notice-5-up-to-date.png");
  // A warning alert: the yellow triangle.
  bool warning = false;
  for (int y = 0; y < upToDate.height() && !warning; ++y) {
    for (int x = 0; x < std::min(upToDate.width(), 60) && !warning; ++x) {
      const QColor pixel = upToDate.pixelColor(x, y);
      warning = pixel.red() > 200 && pixel.green() > 180 && pixel.blue() < 80;
    }
  }
  EXPECT_TRUE(warning);
}

}  // namespace
}  // namespace pendrel
