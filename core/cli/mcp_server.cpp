// The mcp command: option parsing, refusals, and the serving loop with its line framing.
#include "core/cli/mcp_server.h"

#include <unicode/uchar.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/cli/arguments.h"
#include "core/cli/mcp_lines.h"
#include "core/cli/presence_heartbeat.h"
#include "core/cli/restart.h"
#include "core/engine/base/error.h"
#include "core/platform/unicode.h"

namespace pendrel::MCP {
namespace {

const std::set<std::string> toolsetNames = {"core", "billing", "admin", "setup"};

bool takesValue(std::string_view option) {
  return option == "--access" || option == "--toolsets" || option == "--db" || option == "--diary-project";
}

// Tab and the Unicode space separators; line breaks are not horizontal.
bool isHorizontalSpace(char32_t scalar) {
  return scalar == U'\t' || u_charType(static_cast<UChar32>(scalar)) == U_SPACE_SEPARATOR;
}

std::set<std::string> toolsets(std::string_view value) {
  std::set<std::string> names;
  std::size_t begin = 0;
  while (begin <= value.size()) {
    const std::size_t comma = std::min(value.find(',', begin), value.size());
    const auto piece = unicode::trimmed(value.substr(begin, comma - begin), isHorizontalSpace);
    if (!value.substr(begin, comma - begin).empty()) names.emplace(piece);
    begin = comma + 1;
  }
  if (names.empty() || !std::includes(toolsetNames.begin(), toolsetNames.end(), names.begin(), names.end())) {
    throw Refusal("--toolsets takes core, billing, admin and setup");
  }
  return names;
}

Access access(std::string_view value) {
  const auto parsed = parseAccess(value);
  if (parsed == Access::propose) throw Refusal("--access propose is not available yet; use read or write");
  if (!parsed) throw Refusal("--access must be read, propose or write");
  return *parsed;
}

void requireUTF8(std::string_view name, std::string_view value) {
  if (auto message = CLI::utf8Refusal(name, value)) throw Refusal(*message);
}

std::string printed(const JSON& answer) { return answer.pythonText(std::nullopt, true); }

std::string parseError() { return printed(failure(nullptr, ErrorCode::parseError, "Parse error")); }

}  // namespace

std::optional<Options> parseCommand(const std::vector<std::string>& arguments,
                                    const Values::Environment& environment) {
  std::size_t i = 0;
  std::optional<std::string> database;
  std::vector<std::string> leadingDatabases;
  while (i < arguments.size() && arguments[i].starts_with("--db")) {
    if (arguments[i] == "--db" && i + 1 < arguments.size()) {
      database = arguments[i + 1];
      i += 2;
    } else if (arguments[i].starts_with("--db=")) {
      database = arguments[i].substr(5);
      i += 1;
    } else {
      return std::nullopt;
    }
    leadingDatabases.push_back(*database);
  }
  if (i == arguments.size() || arguments[i] != "mcp") return std::nullopt;
  for (const std::string& path : leadingDatabases) requireUTF8("--db", path);

  Options options;
  for (++i; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--diary-workspace") {
      options.diaryWorkspace = true;
      continue;
    }
    std::string name;
    std::string value;
    if (const auto equals = argument.find('='); equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    } else if (takesValue(argument) && i + 1 < arguments.size()) {
      name = argument;
      value = arguments[++i];
    } else {
      throw Refusal("unrecognized or incomplete argument " + unicode::escapedInvalidBytes(argument));
    }
    if (!takesValue(name)) throw Refusal("unrecognized argument " + unicode::escapedInvalidBytes(argument));
    requireUTF8(name, value);
    if (name == "--access") {
      options.access = access(value);
    } else if (name == "--toolsets") {
      options.toolsets = toolsets(value);
    } else if (name == "--diary-project") {
      options.diaryRoutine = UUID::parse(value);
      if (!options.diaryRoutine) throw Refusal("--diary-project needs a routine UUID");
    } else {
      database = value;
    }
  }
  if (options.toolsets && (options.diaryRoutine || options.diaryWorkspace)) {
    throw Refusal("--diary-project and --diary-workspace cannot be combined with --toolsets");
  }
  if (options.diaryRoutine && options.diaryWorkspace) {
    throw Refusal("use either --diary-project or --diary-workspace");
  }
  options.databasePath = database ? Values::resolvedPath(*database) : Values::databasePath(environment);
  return options;
}

std::optional<int> run(const std::vector<std::string>& arguments, const Values::Environment& environment,
                       Services (*services)()) {
  std::optional<Options> options;
  try {
    options = parseCommand(arguments, environment);
  } catch (const Refusal& refusal) {
    writeAll(STDERR_FILENO, "pendrel: " + std::string(refusal.what()) + "\n");
    return 2;
  }
  if (!options) return std::nullopt;
  // A client that has gone away ends its connection as closing the input does.
  if (const int error = serve(std::move(*options), services()); error != 0 && error != EPIPE) {
    writeAll(STDERR_FILENO, writeFailure(error) + "\n");
    return 1;
  }
  return 0;
}

int serve(Options options, const Services& services) {
  // Taken before the first request, so every later check compares with the
  // program as it was when this connection started.
  options.restartReason = ExecutableStamp::watcher(ownExecutablePath());
  Session session(std::move(options), services);
  return serveConnection(session, STDIN_FILENO, STDOUT_FILENO);
}

int serveConnection(Session& session, int input, int output) {
  AgentPresence::Heartbeat heartbeat(session.options.databasePath, session.connectionID);
  LineReader reader(input);
  int error = 0;
  while (const auto line = reader.next()) {
    std::optional<std::string> text;
    if (line->tooLong) {
      text = parseError();
    } else if (!unicode::trimmed(line->text, isHorizontalSpace).empty()) {
      text = answer(line->text, session);
    }
    errno = 0;
    if (text && !writeAll(output, *text + "\n")) {
      error = errno != 0 ? errno : EIO;
      break;
    }
  }
  heartbeat.stop();
  return error;
}

std::optional<std::string> answer(std::string_view line, Session& session) {
  // A request is an object, and every other value gets the same answer: such
  // a value is only checked, so that a line of millions of numbers costs no tree.
  const std::size_t first = line.find_first_not_of(" \t\r\n");
  const bool object = first != std::string_view::npos && line[first] == '{';
  std::optional<JSON> request = object ? JSON::tryParse(line) : std::nullopt;
  if (!object && JSON::isValid(line)) request = JSON();
  if (!request) return parseError();
  const auto response = session.respond(*request);
  if (!response) return std::nullopt;
  return printed(*response);
}

}  // namespace pendrel::MCP
