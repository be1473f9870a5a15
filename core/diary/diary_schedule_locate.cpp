// DiarySchedule: finding the Codex and Claude command-line executables through the login shell and the usual folders.
#include <vector>

#include "core/diary/diary_schedule.h"
#include "core/engine/base/text.h"
#include "core/platform/folders.h"
#include "core/platform/process.h"
#include "core/platform/unicode.h"

namespace pendrel::DiarySchedule {
namespace {

// The last line of the output that is an absolute path to an executable file.
std::optional<std::string> lastExecutableLine(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= output.size()) {
    const auto end = std::min(output.find('\n', start), output.size());
    const auto line = pythonStripped(std::string_view(output).substr(start, end - start));
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (it->starts_with('/') && Process::isExecutableFile(*it)) return *it;
  }
  return std::nullopt;
}

}  // namespace

std::string loginShell() {
  const auto shell = accountShell();
  return shell.starts_with('/') && Process::isExecutableFile(shell) ? shell : "/bin/sh";
}

std::optional<std::string> shellLookup(const std::string& name, const std::string& shell,
                                       std::chrono::milliseconds limit) {
  // A shell that refuses -lic (or cannot start, or finds nothing) is followed by /bin/sh.
  std::vector<std::string> shells = {shell};
  if (shell != "/bin/sh") shells.push_back("/bin/sh");
  for (const auto& program : shells) {
    Process::Request request;
    request.program = program;
    request.arguments = {"-lic", "command -v " + name};
    request.captureError = false;
    request.timeLimit = limit;
    // No controlling terminal: an interactive shell started from one would stop itself on SIGTTIN.
    request.newSession = true;
    Process::Result result;
    try {
      result = Process::run(request);
    } catch (const std::system_error&) {
      continue;
    } catch (const Process::OutputTooLarge&) {
      // A start-up file that prints without end hides the answer.
      continue;
    }
    if (auto found = lastExecutableLine(unicode::decodeLossy(result.output))) return found;
    if (result.timedOut) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> locate(DiaryAgent agent) {
  const std::string name = agent == DiaryAgent::codex ? "codex" : "claude";
  if (auto found = shellLookup(name)) return found;
  const auto home = homeFolder();
  std::vector<std::string> folders = {home + "/.local/bin",      "/home/linuxbrew/.linuxbrew/bin",
                                      "/usr/local/bin",          home + "/.npm-global/bin",
                                      home + "/.bun/bin",        home + "/.volta/bin"};
  if (agent == DiaryAgent::claude) folders.push_back(home + "/.claude/local");
  for (const auto& folder : folders) {
    const auto path = joinPath(folder, name);
    if (Process::isExecutableFile(path)) return path;
  }
  return std::nullopt;
}

}  // namespace pendrel::DiarySchedule
