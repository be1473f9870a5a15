// UpdateInstaller::scheduleSwap: the script text, its atomic write and its detached start through setsid.
#include "app/update/swap_script.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "app/update/release_info.h"
#include "app/update/update_failure.h"
#include "core/platform/files.h"
#include "core/platform/folders.h"
#include "core/platform/process.h"

namespace pendrel::UpdateInstaller {
namespace {

namespace fs = std::filesystem;

Failure installFailure(const std::string& detail) { return Failure(Failure::Kind::install, detail); }

// systemd-run reaches the user manager through this socket.
bool hasUserManager() {
  const auto runtime = environmentPath("XDG_RUNTIME_DIR");
  struct stat status {};
  return runtime && ::stat((*runtime + "/systemd/private").c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
         Process::isExecutableFile("/usr/bin/systemd-run");
}

// Runs the starter, which returns as soon as setsid has forked the script away.
Process::Result start(const std::vector<std::string>& command) {
  Process::Request request;
  request.program = command.front();
  request.arguments.assign(command.begin() + 1, command.end());
  request.outputFile = "/dev/null";
  request.newSession = true;
  return Process::run(request);
}

}  // namespace

// A copy that failed part-way, or an old install, may hold read-only folders that rm alone cannot empty; the
// install's path must be free again before the backup can move back to it.
const std::string_view swapScript =
    "#!/bin/sh\n"
    "pid=$1 new=$2 target=$3 reopen=$4\n"
    "waited=0\n"
    "while kill -0 \"$pid\" 2>/dev/null; do\n"
    "  waited=$((waited + 1))\n"
    "  [ \"$waited\" -gt 1200 ] && exit 1\n"
    "  sleep 0.1\n"
    "done\n"
    "remove() { chmod -R u+w \"$1\" 2>/dev/null; rm -rf \"$1\"; }\n"
    "backup=\"$(dirname \"$new\")/Previous\"\n"
    "remove \"$backup\"\n"
    "if mv -T \"$target\" \"$backup\"; then\n"
    "  if mv -T \"$new\" \"$target\" || cp -a -T \"$new\" \"$target\"; then\n"
    "    remove \"$backup\"\n"
    "  else\n"
    "    remove \"$target\"\n"
    "    mv -T \"$backup\" \"$target\"\n"
    "  fi\n"
    "fi\n"
    "[ \"$reopen\" = 1 ] && setsid -f \"$target/bin/Quillfen\" </dev/null >/dev/null 2>&1\n"
    "exit 0";

void scheduleSwap(const std::string& staged, const std::string& target, bool reopen, const std::string& version,
                  pid_t pid) {
  // The script removes trees beside `staged` and at `target`: a relative or empty path would aim it elsewhere.
  if (staged.empty() || target.empty() || !fs::path(staged).is_absolute() || !fs::path(target).is_absolute()) {
    throw installFailure("Its folders aren't absolute paths.");
  }
  // The staged copy may have been removed or replaced since it was checked.
  const auto release = Release::info(staged);
  if (!release || release->version != version) {
    throw installFailure("The prepared copy of version " + version + " is gone.");
  }
  const std::string script = (fs::path(staged).parent_path() / "swap.sh").string();
  replaceFile(script, swapScript);

  const std::vector<std::string> swap = {"/usr/bin/setsid", "-f",   "/bin/sh", script, std::to_string(pid),
                                         staged,            target, reopen ? "1" : "0"};
  try {
    if (hasUserManager()) {
      std::vector<std::string> scoped = {"/usr/bin/systemd-run", "--user", "--scope", "--quiet", "--"};
      scoped.insert(scoped.end(), swap.begin(), swap.end());
      if (start(scoped).status == 0) return;
    }
    if (start(swap).status != 0) throw installFailure(swap.front() + " failed.");
  } catch (const std::system_error& error) {
    throw installFailure(error.what());
  }
}

}  // namespace pendrel::UpdateInstaller
