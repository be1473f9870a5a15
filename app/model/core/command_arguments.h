// CommandArguments: argument vectors of the grammar in which user or file text never reads as an option.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pendrel {

// Builds words, then options as single words "--name=value", then a lone
// "--" and the positionals. A name, note or file text that begins with "-"
// thus reaches the command unchanged, as the value of its option or as a
// positional.
class CommandArguments {
 public:
  // The command's words, as "project", "add".
  explicit CommandArguments(std::vector<std::string> words) : words_(std::move(words)) {}

  // name is the option as written, as "--kind".
  CommandArguments& option(std::string_view name, std::string_view value);
  CommandArguments& flag(std::string_view name);
  CommandArguments& positional(std::string value);

  std::vector<std::string> vector() const;

 private:
  std::vector<std::string> words_;
  std::vector<std::string> options_;
  std::vector<std::string> positionals_;
};

}  // namespace pendrel
