// The command grammar as data: the ordered table of commands that PendrelCLI and the app run.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/engine/base/json.h"

namespace pendrel::CLI {

// How one option fills the parameter object. Every kind writes under its
// destination key; several options may share one, and the last given wins.
struct Option {
  enum class Kind {
    value,     // one text argument, stored as a JSON string
    flag,      // no argument, stores true
    constant,  // no argument, stores constantValue
    append,    // one text argument, appended to a JSON array of strings
  };

  Kind kind = Kind::value;
  std::string destination;
  // For value options: the only texts accepted, in the order the refusal lists them.
  std::optional<std::vector<std::string>> choices;
  JSON constantValue;

  bool takesArgument() const { return kind == Kind::value || kind == Kind::append; }
};

Option value(std::string destination, std::optional<std::vector<std::string>> choices = std::nullopt);
Option flag(std::string destination);
Option constant(std::string destination, JSON constantValue = nullptr);
Option append(std::string destination);

// How an operation's result becomes the bytes a command prints. `automatic`
// is the form whose printed name is "auto".
enum class Output { json, none, id, automatic };
std::string_view name(Output output);

// The operation a routed command runs, with the parameters it passes.
struct Target {
  std::string operation;
  JSON params;
};

using ParamsPredicate = bool (*)(const JSON& params);
using TextPredicate = bool (*)(std::string_view text);
using Route = Target (*)(const JSON& params);

// Extra validation of a text parameter; the type name appears in the refusal.
struct Check {
  std::string typeName;
  TextPredicate accepts;
};

bool alwaysPorted(const JSON& params);

// One command: the words that open it, what its arguments fill in, which
// combinations it refuses, and which operation runs it.
struct Command {
  std::vector<std::string> words{};
  // Parameter keys filled in order by the positional arguments, all mandatory.
  std::vector<std::string> positionals{};
  // Keyed by the option name exactly as typed ("--kind").
  std::map<std::string, Option, std::less<>> options{};
  std::vector<std::string> required{};
  // At most one option of each group.
  std::vector<std::vector<std::string>> exclusive{};
  // Exactly one option of each group.
  std::vector<std::vector<std::string>> oneOf{};
  std::string operation{};
  Output output = Output::json;
  // Parameters present before the command line is read, in order.
  JSON defaults = JSON::object();
  bool readsInput = false;
  // When set, decides instead of readsInput whether standard input is consumed.
  ParamsPredicate readsInputWhen = nullptr;
  // A parse whose parameters this refuses names no command at all.
  ParamsPredicate ported = alwaysPorted;
  // Keys whose texts must read as base-10 integers; the values stay texts.
  std::set<std::string, std::less<>> integers{};
  // When set, chooses the operation and parameters instead of `operation`.
  Route route = nullptr;
  std::map<std::string, Check, std::less<>> checks{};

  // The name of a parameter key in refusals: the first value or append
  // option, by option name order, that fills the key; else the key itself.
  std::string label(std::string_view key) const;
  // The option of that exact name, or nullptr.
  const Option* option(std::string_view name) const;
  // The operation to run for the parsed parameters, and what it receives.
  Target target(const JSON& params) const;
  // Whether the command consumes standard input for these parameters.
  bool consumesInput(const JSON& params) const;
};

// The 57 commands in their fixed order, built once on first use.
const std::vector<Command>& commands();
// The words of each command of commands(), joined by one space, read without
// building any command.
std::span<const std::string_view> commandWords();
// The command at that position of commands(), built alone.
Command command(std::size_t index);
// Of the rows' words (each joined by one space), the row whose words open the
// arguments at `position`: the one with the most words, the earliest among
// equals. Nothing when none does.
std::optional<std::size_t> matchingRow(const std::vector<std::string>& arguments, std::size_t position,
                                       std::span<const std::string_view> rowWords);

// The harness-id check of imported agent names: non-empty after trimming
// and matching ^[a-z][a-z0-9-]{0,63}$.
bool isHarnessID(std::string_view text);

}  // namespace pendrel::CLI
