// Self-update costs: staging a kept 100 MB release archive again (digest, signature, unpack, checks), and the memory a 100 MB download adds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "app/update/update_installer.h"
#include "tests/app/update/release_fixture.h"

extern char** environ;

namespace pendrel {
namespace {

namespace fs = std::filesystem;
constexpr std::size_t kPayload = 100u << 20;

// One signed release of 2.0.0 holding 100 MB that gzip cannot shrink, and an install of 1.0.0.
struct Release100 {
  test::TempFolder temp;
  test::SigningKey key{temp.path()};
  std::string install = temp / "apps/Quillfen";
  std::string archive = temp / "www/release.tar.gz";
  UpdateFeed feed;

  Release100() {
    test::makeCopy(temp, install, "1.0.0");
    test::makeCopy(temp, temp / "release/Quillfen", "2.0.0");
    std::ofstream payload(temp / "release/Quillfen/bin/payload", std::ios::binary);
    std::mt19937_64 random(7);
    std::vector<std::uint64_t> block(1 << 16);
    for (std::size_t written = 0; written < kPayload; written += block.size() * sizeof(std::uint64_t)) {
      for (auto& word : block) word = random();
      payload.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
    }
    payload.close();
    fs::create_directories(temp / "www");
    test::makeArchive(temp / "release", archive);
    feed = *UpdateFeed::decode(test::signedFeed(key, temp.path(), "2.0.0", archive, "https://127.0.0.1/release.tar.gz"));
  }

  UpdateInstaller::RunningCopy running() const {
    return {install, "1.0.0", Release::currentArchitecture(), {key.publicKey}};
  }
};

Release100& release() {
  static Release100 shared;
  return shared;
}

void BM_ReuseKeptArchive(benchmark::State& state) {
  auto& r = release();
  const std::string folder = UpdateInstaller::versionFolder(r.install, "2.0.0");
  fs::create_directories(folder);
  fs::copy_file(r.archive, folder + "/Update.tar.gz", fs::copy_options::overwrite_existing);
  for (auto _ : state) {
    // A reuse that fell back to a download would fail here: the feed's address answers nothing.
    benchmark::DoNotOptimize(UpdateInstaller::prepare(r.feed, r.running(), {}));
  }
}
BENCHMARK(BM_ReuseKeptArchive)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly();

// A line of /proc/self/status, in KiB: "VmHWM:" the peak resident size, "VmRSS:" the current one.
long statusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  }
  return 0;
}

// The archive served by openssl's own https file server, in a process of its own.
void BM_DownloadMemory(benchmark::State& state) {
  auto& r = release();
  const std::string certificate = r.temp / "server.pem";
  const std::string key = r.temp / "server-key.pem";
  test::mustRun({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                 "-keyout", key, "-out", certificate, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                 "subjectAltName=IP:127.0.0.1"});
  const std::string port = std::to_string(20000 + ::getpid() % 20000);
  std::vector<std::string> argv = {"/usr/bin/openssl", "s_server", "-quiet", "-WWW", "-accept", "127.0.0.1:" + port,
                                   "-cert", certificate, "-key", key};
  std::vector<char*> pointers;
  for (auto& item : argv) pointers.push_back(item.data());
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, (r.temp / "www").c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t server = -1;
  if (posix_spawn(&server, argv[0].c_str(), &actions, nullptr, pointers.data(), environ) != 0) {
    state.SkipWithError("openssl s_server did not start");
    return;
  }
  posix_spawn_file_actions_destroy(&actions);
  std::this_thread::sleep_for(std::chrono::seconds(1));

  UpdateInstaller::Transfer transfer = UpdateInstaller::Transfer::archive();
  transfer.certificates = certificate;
  const std::string destination = r.temp / "downloaded.tar.gz";
  for (auto _ : state) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKiB("VmRSS:");
    UpdateInstaller::download("https://127.0.0.1:" + port + "/release.tar.gz", destination, transfer, {});
    state.counters["added_MiB"] = static_cast<double>(statusKiB("VmHWM:") - before) / 1024.0;
    state.counters["MB"] = static_cast<double>(fs::file_size(destination)) / 1e6;
  }
  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
}
BENCHMARK(BM_DownloadMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace
}  // namespace pendrel
