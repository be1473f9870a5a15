// CommandArguments: options first as single words, then "--" before the positionals.
#include "app/model/core/command_arguments.h"

namespace pendrel {

CommandArguments& CommandArguments::option(std::string_view name, std::string_view value) {
  options_.push_back(std::string(name) + "=" + std::string(value));
  return *this;
}

CommandArguments& CommandArguments::flag(std::string_view name) {
  options_.emplace_back(name);
  return *this;
}

CommandArguments& CommandArguments::positional(std::string value) {
  positionals_.push_back(std::move(value));
  return *this;
}

std::vector<std::string> CommandArguments::vector() const {
  std::vector<std::string> out = words_;
  out.insert(out.end(), options_.begin(), options_.end());
  if (!positionals_.empty()) {
    out.emplace_back("--");
    out.insert(out.end(), positionals_.begin(), positionals_.end());
  }
  return out;
}

}  // namespace pendrel
