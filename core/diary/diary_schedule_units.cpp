// DiarySchedule: a routine's systemd user service and timer, written, enabled, removed and read back.
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "core/diary/diary_schedule.h"
#include "core/engine/base/error.h"
#include "core/engine/base/text.h"
#include "core/platform/files.h"
#include "core/platform/folders.h"
#include "core/platform/process.h"
#include "core/platform/unicode.h"

namespace pendrel::DiarySchedule {
namespace {

// One word of a unit's command line, double-quoted, with systemd's specifiers
// (%) doubled, variables ($) doubled except in the executable (systemd
// expands none there), and C escapes for quotes, backslashes and control
// characters.
std::string quoted(std::string_view word, bool executable) {
  std::string out = "\"";
  for (const char c : word) {
    switch (c) {
      case '%': out += "%%"; break;
      case '$': out += executable ? "$" : "$$"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          static constexpr char hex[] = "0123456789abcdef";
          out += "\\x";
          out += hex[(c >> 4) & 0xf];
          out += hex[c & 0xf];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// The words of a command line written by quoted(); nothing for anything else.
std::optional<std::vector<std::string>> words(std::string_view line) {
  std::vector<std::string> result;
  std::size_t i = 0;
  auto hexValue = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    if (line[i] != '"') return std::nullopt;
    std::string word;
    for (++i;; ++i) {
      if (i >= line.size()) return std::nullopt;
      const char c = line[i];
      if (c == '"') break;
      if (c == '$' && result.empty()) {
        word += c;
      } else if (c == '%' || c == '$') {
        if (i + 1 >= line.size() || line[i + 1] != c) return std::nullopt;
        word += c;
        ++i;
      } else if (c == '\\') {
        if (++i >= line.size()) return std::nullopt;
        const char e = line[i];
        if (e == '"' || e == '\\') word += e;
        else if (e == 'n') word += '\n';
        else if (e == 'x' && i + 2 < line.size() && hexValue(line[i + 1]) >= 0 && hexValue(line[i + 2]) >= 0) {
          word += static_cast<char>(hexValue(line[i + 1]) * 16 + hexValue(line[i + 2]));
          i += 2;
        } else {
          return std::nullopt;
        }
      } else {
        word += c;
      }
    }
    ++i;
    if (i < line.size() && line[i] != ' ') return std::nullopt;
    result.push_back(std::move(word));
  }
  return result;
}

// Writes a new file; fails when one is already there.
void writeNew(const std::string& path, const std::string& text) {
  const Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  auto fail = [&](int error) {
    throw std::filesystem::filesystem_error("Could not write the file", path,
                                            std::error_code(error, std::generic_category()));
  };
  if (!file.valid()) fail(errno);
  std::string_view rest = text;
  while (!rest.empty()) {
    const ssize_t count = ::write(file.get(), rest.data(), rest.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    rest.remove_prefix(static_cast<std::size_t>(count));
  }
}

void removeUnits(const UUID& routine) {
  std::error_code ignored;
  std::filesystem::remove(servicePath(routine), ignored);
  std::filesystem::remove(timerPath(routine), ignored);
}

const std::string_view unitFailure = "The system couldn’t change the Diary schedule. ";

// systemctl for a question or a step whose failure the caller may ignore.
bool systemctlSucceeds(const std::vector<std::string>& arguments) {
  try {
    systemctl(arguments);
    return true;
  } catch (const EngineError&) {
    return false;
  } catch (const std::system_error&) {
    return false;
  }
}

}  // namespace

std::string unitFolder() { return configFolder(homeFolder()) + "/systemd/user"; }
std::string servicePath(const UUID& routine) { return unitFolder() + "/" + label(routine) + ".service"; }
std::string timerPath(const UUID& routine) { return unitFolder() + "/" + label(routine) + ".timer"; }

std::string logPath(const UUID& routine) {
  return stateFolder(homeFolder()) + "/Quillfen/diary-" + unicode::lowercased(routine.text()) + ".log";
}

std::string serviceUnit(const UUID& routine, const std::string& database, const std::string& cli,
                        const Runner& runner) {
  const std::string id = routine.text();
  std::string command;
  for (const std::string_view word : {std::string_view(cli), std::string_view("diary-run"), std::string_view(database),
                                      std::string_view(id), DiaryAgents::rawValue(runner.agent),
                                      std::string_view(runner.executable), std::string_view(runner.directory)}) {
    if (!command.empty()) command += ' ';
    command += quoted(word, command.empty());
  }
  return "[Unit]\nDescription=Quillfen Diary run\n\n[Service]\nType=oneshot\nExecStart=" + command +
         "\nStandardInput=null\nStandardOutput=null\nStandardError=null\n"
         // The agent reads text that outsiders shape; nothing it starts may gain privileges.
         "NoNewPrivileges=yes\n";
}

std::string timerUnit(const UUID& routine) {
  return "[Unit]\nDescription=Quillfen Diary schedule\n\n[Timer]\nOnActiveSec=0\nOnCalendar=*-*-* *:*:00\n"
         "AccuracySec=1s\nUnit=" +
         label(routine) + ".service\n\n[Install]\nWantedBy=timers.target\n";
}

void systemctl(const std::vector<std::string>& arguments) {
  Process::Request request;
  request.program = "/usr/bin/systemctl";
  for (const auto& candidate : Process::pathCandidates("systemctl")) {
    if (Process::isExecutableFile(candidate)) {
      request.program = candidate;
      break;
    }
  }
  request.arguments = {"--user"};
  request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
  Process::Result result;
  try {
    result = Process::run(request);
  } catch (const Process::OutputTooLarge& error) {
    throw EngineError::invalid(std::string(unitFailure) + error.what());
  }
  if (result.status != 0) {
    throw EngineError::invalid(std::string(unitFailure) +
                               pythonStripped(unicode::decodeLossy(result.output + result.error)));
  }
}

void install(const UUID& routine, const std::string& database, const std::string& cli, const Runner& runner) {
  validate(runner);
  // systemd refuses these in the executable's own name, however they are escaped.
  if (cli.find_first_of("'\\\"") != std::string::npos) {
    throw EngineError::invalid(std::string(unitFailure) +
                               "The path of Quillfen’s command-line tool holds a quote or a backslash, which systemd "
                               "doesn’t accept: " +
                               cli);
  }
  std::error_code ignored;
  if (std::filesystem::exists(servicePath(routine), ignored) || std::filesystem::exists(timerPath(routine), ignored)) {
    uninstall(routine);
  }
  const auto service = serviceUnit(routine, database, cli, runner);
  std::filesystem::create_directories(unitFolder());
  writeNew(servicePath(routine), service);
  try {
    writeNew(timerPath(routine), timerUnit(routine));
    systemctl({"daemon-reload"});
    systemctl({"enable", "--now", label(routine) + ".timer"});
  } catch (...) {
    removeUnits(routine);
    throw;
  }
}

void uninstall(const UUID& routine) {
  const auto timer = label(routine) + ".timer";
  // Any failure counts as not enabled, so files can go without a running user manager.
  if (systemctlSucceeds({"is-enabled", timer})) systemctl({"disable", "--now", timer});
  for (const auto& path : {servicePath(routine), timerPath(routine)}) std::filesystem::remove(path);
  // The files are gone; a manager that is not running has nothing to forget.
  systemctlSucceeds({"daemon-reload"});
}

std::optional<Runner> installed(const UUID& routine, const std::string& database) {
  const auto text = readUTF8File(servicePath(routine));
  if (!text) return std::nullopt;
  std::string_view rest = *text;
  constexpr std::string_view key = "\nExecStart=";
  const auto at = rest.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  rest.remove_prefix(at + key.size());
  const auto line = rest.substr(0, rest.find('\n'));
  const auto argv = words(line);
  if (!argv || argv->size() < 7 || argv->size() > 8) return std::nullopt;
  const auto agent = DiaryAgents::parse((*argv)[4]);
  if ((*argv)[1] != "diary-run" || (*argv)[2] != database || (*argv)[3] != routine.text() || !agent) {
    return std::nullopt;
  }
  return Runner{*agent, (*argv)[5], (*argv)[6]};
}

}  // namespace pendrel::DiarySchedule
