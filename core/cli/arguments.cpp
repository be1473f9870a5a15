// The argument parser: finding the command, reading its options and positionals, and the usage text.
#include "core/cli/arguments.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <string_view>
#include <utility>

#include "core/engine/base/error.h"
#include "core/engine/base/params.h"
#include "core/engine/base/values.h"
#include "core/platform/unicode.h"

namespace pendrel::CLI {
namespace {

std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
  std::string out;
  for (const std::string& text : texts) {
    if (&text != &texts.front()) out += separator;
    out += text;
  }
  return out;
}

UsageError refusal(std::string_view name, std::string_view what) {
  return UsageError("argument " + std::string(name) + ": " + std::string(what));
}

// Tokens for a message, each byte that is not UTF-8 shown as \xNN.
std::string shown(const std::vector<std::string>& tokens) {
  std::vector<std::string> escaped;
  for (const std::string& token : tokens) escaped.push_back(unicode::escapedInvalidBytes(token));
  return joined(escaped, " ");
}

// Whether a token that begins with "-" is a negative number, which an
// option may take as its argument: decimal or hexadecimal floating-point
// text, infinity or NaN, as a floating-point reader accepts them whole.
bool readsAsNumber(std::string_view token) {
  std::string_view rest = token.substr(1);
  auto format = std::chars_format::general;
  if (rest.starts_with("0x") || rest.starts_with("0X")) {
    rest.remove_prefix(2);
    format = std::chars_format::hex;
  }
  if (rest.empty() || rest.front() == '-' || rest.front() == '+') return false;
  double number = 0;
  auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number, format);
  // Too large or too small a magnitude still reads, as infinity or zero.
  return end == rest.data() + rest.size() && (error == std::errc() || error == std::errc::result_out_of_range);
}

bool readsAsInteger(const std::string& text) {
  try {
    return Params{JSON::object({{"value", text}})}.integer("value").has_value();
  } catch (const EngineError&) {
    return false;
  }
}

// The names of a group that the command line gave, in order of first appearance.
std::vector<std::string> givenFrom(const std::vector<std::string>& group, const std::vector<std::string>& seen) {
  std::vector<std::string> given;
  for (const std::string& name : seen) {
    if (std::find(group.begin(), group.end(), name) != group.end() &&
        std::find(given.begin(), given.end(), name) == given.end()) {
      given.push_back(name);
    }
  }
  return given;
}

bool wasSeen(const std::string& name, const std::vector<std::string>& seen) {
  return std::find(seen.begin(), seen.end(), name) != seen.end();
}

struct Reader {
  const Command& command;
  const std::vector<std::string>& tokens;

  JSON params = command.defaults;
  std::vector<std::string> positionals{};
  // Unknown option tokens and surplus positionals, in command-line order.
  std::vector<std::string> unrecognized{};
  std::vector<std::string> seen{};

  JSON read() {
    walk();
    checkGroups();
    checkMissing();
    checkUnrecognized();
    for (std::size_t i = 0; i < command.positionals.size(); ++i) params.set(command.positionals[i], positionals[i]);
    checkIntegers();
    checkTexts();
    return std::move(params);
  }

  void walk() {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const std::string& token = tokens[i];
      if (!optionsEnded && token == "--") {
        optionsEnded = true;
      } else if (optionsEnded || !token.starts_with("-") || token == "-") {
        if (positionals.size() < command.positionals.size()) {
          requireUTF8(command.label(command.positionals[positionals.size()]), token);
          positionals.push_back(token);
        } else {
          unrecognized.push_back(token);
        }
      } else {
        readOption(i);
      }
    }
  }

  // Reads the option at tokens[i], moving i past an argument it consumes.
  void readOption(std::size_t& i) {
    const std::string& token = tokens[i];
    const std::size_t equals = token.find('=');
    const std::string name = token.substr(0, equals);
    std::optional<std::string> explicitArgument;
    if (equals != std::string::npos) explicitArgument = token.substr(equals + 1);

    const Option* option = command.option(name);
    if (!option) {
      unrecognized.push_back(token);
      return;
    }
    seen.push_back(name);
    if (!option->takesArgument()) {
      if (explicitArgument) throw refusal(name, "ignored explicit argument");
      params.set(option->destination, option->kind == Option::Kind::flag ? JSON(true) : option->constantValue);
      return;
    }
    std::string argument;
    if (explicitArgument) {
      argument = *std::move(explicitArgument);
    } else {
      const bool available = i + 1 < tokens.size();
      if (!available || (tokens[i + 1].starts_with("-") && tokens[i + 1] != "-" && !readsAsNumber(tokens[i + 1]))) {
        throw refusal(name, "expected one argument");
      }
      argument = tokens[++i];
    }
    requireUTF8(name, argument);
    if (option->kind == Option::Kind::append) {
      const JSON& stored = params[option->destination];
      JSON list = stored.arrayValue() ? stored : JSON::array();
      list.append(std::move(argument));
      params.set(option->destination, std::move(list));
      return;
    }
    if (option->choices && std::find(option->choices->begin(), option->choices->end(), argument) ==
                               option->choices->end()) {
      std::vector<std::string> quoted;
      for (const std::string& choice : *option->choices) quoted.push_back("'" + choice + "'");
      throw refusal(name, "invalid choice: '" + argument + "' (choose from " + joined(quoted, ", ") + ")");
    }
    params.set(option->destination, std::move(argument));
  }

  void checkGroups() const {
    std::vector<const std::vector<std::string>*> groups;
    for (const auto& group : command.exclusive) groups.push_back(&group);
    for (const auto& group : command.oneOf) groups.push_back(&group);
    for (const auto* group : groups) {
      const std::vector<std::string> given = givenFrom(*group, seen);
      if (given.size() >= 2) throw refusal(given[1], "not allowed with argument " + given[0]);
    }
    for (const auto& group : command.oneOf) {
      if (givenFrom(group, seen).empty()) {
        throw UsageError("one of the arguments " + joined(group, " ") + " is required");
      }
    }
  }

  void checkMissing() const {
    std::vector<std::string> missing(command.positionals.begin() + positionals.size(), command.positionals.end());
    for (const std::string& name : command.required) {
      if (!wasSeen(name, seen)) missing.push_back(name);
    }
    if (!missing.empty()) throw UsageError("the following arguments are required: " + joined(missing, ", "));
  }

  void checkUnrecognized() const {
    if (!unrecognized.empty()) throw UsageError("unrecognized arguments: " + shown(unrecognized));
  }

  void checkIntegers() const {
    for (const auto& [key, value] : *params.pairs()) {
      if (!command.integers.contains(key)) continue;
      const std::string* text = value.string();
      if (!text || !readsAsInteger(*text)) {
        throw refusal(command.label(key), "invalid int value: '" + (text ? *text : std::string()) + "'");
      }
    }
  }

  void checkTexts() const {
    for (const auto& [key, value] : *params.pairs()) {
      auto check = command.checks.find(key);
      const std::string* text = value.string();
      if (check == command.checks.end() || !text || check->second.accepts(*text)) continue;
      throw refusal(command.label(key), "invalid " + check->second.typeName + " value: '" + *text + "'");
    }
  }
};

// The parse of the arguments after the leading database options, by the
// command that commandAt builds for the row that matchingRow finds.
template <typename CommandAt>
std::optional<Parsed> parseBy(const std::vector<std::string>& arguments, const Environment& environment,
                              std::span<const std::string_view> rowWords, CommandAt commandAt) {
  const DatabaseOption database = leadingDatabase(arguments);
  const auto row = matchingRow(arguments, database.next, rowWords);
  if (!row) return std::nullopt;
  Command command = commandAt(*row);
  const std::vector<std::string> rest(arguments.begin() + database.next + command.words.size(), arguments.end());
  JSON params = Reader{command, rest}.read();
  if (!command.ported(params)) return std::nullopt;
  std::string path = database.path ? Values::resolvedPath(*database.path) : Values::databasePath(environment);
  return Parsed{std::move(command), std::move(params), std::move(path)};
}

}  // namespace

DatabaseOption leadingDatabase(const std::vector<std::string>& arguments) {
  DatabaseOption option;
  while (option.next < arguments.size() && arguments[option.next].starts_with("--db")) {
    const std::string& token = arguments[option.next];
    if (token == "--db") {
      if (option.next + 1 == arguments.size()) throw refusal("--db", "expected one argument");
      option.path = arguments[option.next + 1];
      option.next += 2;
    } else if (token.starts_with("--db=")) {
      option.path = token.substr(5);
      option.next += 1;
    } else {
      break;
    }
    requireUTF8("--db", *option.path);
  }
  return option;
}

std::optional<std::string> utf8Refusal(std::string_view name, std::string_view token) {
  if (unicode::isValidUTF8(token)) return std::nullopt;
  return "argument " + std::string(name) + ": invalid UTF-8 value: '" + unicode::escapedInvalidBytes(token) + "'";
}

void requireUTF8(std::string_view name, std::string_view token) {
  if (auto message = utf8Refusal(name, token)) throw UsageError(*message);
}

std::optional<Parsed> parse(const std::vector<std::string>& arguments, const Environment& environment) {
  return parseBy(arguments, environment, commandWords(), command);
}

std::optional<Parsed> parse(const std::vector<std::string>& arguments, const Environment& environment,
                            const std::vector<Command>& table) {
  std::vector<std::string> words;
  words.reserve(table.size());
  for (const Command& command : table) words.push_back(joined(command.words, " "));
  const std::vector<std::string_view> rowWords(words.begin(), words.end());
  return parseBy(arguments, environment, rowWords, [&table](std::size_t row) { return table[row]; });
}

std::string usage(const std::vector<Command>& table) {
  std::string text = "usage: pendrel [--db PATH] <command> ...\n\ncommands:\n";
  for (const Command& command : table) text += "  " + joined(command.words, " ") + "\n";
  return text + "  call <operation> [--json PARAMS]\n  api schema";
}

}  // namespace pendrel::CLI
