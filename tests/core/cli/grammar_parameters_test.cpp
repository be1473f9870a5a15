// Every command's options and positionals fill parameters that the operation it runs really reads.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/all/core.h"
#include "core/cli/command_table.h"
#include "core/cli/runner.h"
#include "core/engine/base/params.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel::CLI {
namespace {

// A value for each key that a generic "1" would have refused before the
// operation reads its other parameters (a zone, a currency, a harness, a day).
const std::map<std::string, std::string, std::less<>> sampleValues{
    {"timezone", "UTC"},   {"default_timezone", "UTC"}, {"currency", "EUR"},
    {"provider", "codex"}, {"at", "2026-01-05T10:00"},  {"start", "2026-01-05"},
    {"end", "2026-01-06"}, {"day", "2026-01-05"},       {"id", "3F2A9C1B-0000-4000-8000-000000000001"},
};

std::string sample(const std::string& key) {
  const auto found = sampleValues.find(key);
  return found == sampleValues.end() ? "1" : found->second;
}

using Choice = std::set<std::string, std::less<>>;

// The option sets to try: every option outside the groups with the first of
// each group; the same with another member of a group instead; and the same
// without one of its flags, since a route may choose its operation by a flag.
std::vector<Choice> choices(const Command& command) {
  std::vector<std::vector<std::string>> groups = command.exclusive;
  groups.insert(groups.end(), command.oneOf.begin(), command.oneOf.end());
  Choice grouped;
  for (const auto& group : groups) grouped.insert(group.begin(), group.end());
  Choice first;
  for (const auto& [name, option] : command.options) {
    if (!grouped.contains(name)) first.insert(name);
  }
  for (const auto& group : groups) first.insert(group.front());
  std::vector<Choice> result{first};
  for (const auto& group : groups) {
    for (const auto& member : group) {
      Choice other = first;
      for (const auto& name : group) other.erase(name);
      other.insert(member);
      result.push_back(other);
    }
  }
  for (const auto& name : first) {
    if (command.options.at(name).kind != Option::Kind::flag) continue;
    Choice other = first;
    other.erase(name);
    result.push_back(other);
  }
  return result;
}

// The parameters of a command line that gives the chosen options and every
// positional: a value option its first choice or a sample, a flag true, a
// constant its value, an append option one sample.
JSON parameters(const Command& command, const Choice& chosen) {
  JSON params = command.defaults;
  for (const auto& [name, option] : command.options) {
    if (!chosen.contains(name)) continue;
    switch (option.kind) {
      case Option::Kind::value:
        params.set(option.destination,
                   option.choices ? JSON(option.choices->front()) : JSON(sample(option.destination)));
        break;
      case Option::Kind::flag: params.set(option.destination, true); break;
      case Option::Kind::constant: params.set(option.destination, option.constantValue); break;
      case Option::Kind::append: params.set(option.destination, JSON::array({sample(option.destination)})); break;
    }
  }
  for (const std::string& key : command.positionals) params.set(key, sample(key));
  return params;
}

std::string words(const Command& command) {
  std::string text;
  for (const std::string& word : command.words) text += (text.empty() ? "" : " ") + word;
  return text;
}

JSON without(const JSON& params, const std::string& key) {
  JSON rest = JSON::object();
  for (const auto& [other, value] : *params.pairs()) {
    if (other != key) rest.set(other, value);
  }
  return rest;
}

// Whether the grammar itself looks at the key: the route chooses another
// operation or other parameters without it (beyond the key itself), or the
// input rule answers differently.
bool grammarReads(const Command& command, const JSON& params, const std::string& key) {
  const Target target = command.target(params);
  const Target other = command.target(without(params, key));
  return other.operation != target.operation || other.params != without(target.params, key) ||
         command.consumesInput(without(params, key)) != command.consumesInput(params);
}

// The keys that nothing reads: neither the grammar nor the operation that
// runs, for a key of the command line or one that a route made.
std::set<std::string> unread(const Command& command, const JSON& params, const OperationContext& context) {
  const Target target = command.target(params);
  ParamsReadLog log;
  try {
    Core::call(target.operation, target.params, context);
  } catch (const std::exception&) {
    // Only what the operation read counts; a refusal of a sample value is no fault here.
  }
  std::set<std::string> keys;
  for (const auto& [key, value] : *target.params.pairs()) {
    if (!log.keys().contains(key) && !grammarReads(command, params, key)) keys.insert(key);
  }
  for (const auto& [key, value] : *params.pairs()) {
    if (!Params{target.params}.has(key) && !grammarReads(command, params, key)) keys.insert(key);
  }
  return keys;
}

TEST(GrammarParameters, EveryOptionFillsAParameterItsOperationReads) {
  test::TempFolder folder;
  // Nothing here may reach the network, a real agent folder or a real gh.
  test::ScopedVariable home("HOME", folder.path());
  test::ScopedVariable path("PATH", folder.path());
  test::ScopedVariable root("PENDREL_HTTP_ROOT", "http://127.0.0.1:9");
  for (const Command& command : commands()) {
    SCOPED_TRACE(words(command));
    // A key passes when some command line that gives it has it read.
    std::set<std::string> given;
    std::set<std::string> read;
    for (const Choice& chosen : choices(command)) {
      const JSON params = parameters(command, chosen);
      OperationContext context{folder / "ledger.sqlite3", OperationContext::Actor::cli, std::nullopt};
      if (command.consumesInput(params)) context.input = "";
      const std::set<std::string> missed = unread(command, params, context);
      for (const auto& [key, value] : *params.pairs()) (missed.contains(key) ? given : read).insert(key);
    }
    std::string neverRead;
    for (const auto& key : given) {
      if (!read.contains(key)) neverRead += " " + key;
    }
    EXPECT_EQ(neverRead, "") << "parameters that the command fills and nothing reads";
  }
}

// An expense logged as reimbursable on the command line is stored, exported
// and listed as reimbursable; one logged without the flag is not.
TEST(GrammarParameters, ReimbursableExpenseKeepsItsFlag) {
  test::TempFolder folder;
  const Environment environment{{"PENDREL_DB", folder / "ledger.sqlite3"}};
  const auto command = [&](const std::vector<std::string>& arguments) {
    return run(arguments, std::nullopt, environment, Core::operations()).value_or("");
  };
  command({"project", "add", "P", "--kind", "internal"});
  command({"expense", "P", "Hosting", "--amount", "12.50", "--reimburse", "--at", "2026-01-05T08:00"});
  command({"expense", "P", "Coffee", "--amount", "3", "--at", "2026-01-05T09:00"});

  const std::string csv = command({"export", "--start", "2026-01-05", "--end", "2026-01-06"});
  EXPECT_NE(csv.find(",expense,Hosting,,,,,,,,,EUR,12.50,,yes,"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",expense,Coffee,,,,,,,,,EUR,3.00,,no,"), std::string::npos) << csv;

  const JSON rows = JSON::parse(command({"report-rows", "--start", "2026-01-05", "--end", "2026-01-06"}))["rows"];
  std::map<std::string, bool> reimbursable;
  for (const JSON& row : *rows.arrayValue()) {
    reimbursable[*row["description"].string()] = row["reimbursable"].boolValue().value_or(false);
  }
  EXPECT_EQ(reimbursable, (std::map<std::string, bool>{{"Coffee", false}, {"Hosting", true}}));
}

}  // namespace
}  // namespace pendrel::CLI
