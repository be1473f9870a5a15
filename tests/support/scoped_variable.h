// ScopedVariable: sets or unsets one environment variable for a test's lifetime.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace pendrel::test {

class ScopedVariable {
 public:
  // With nothing, the variable is unset.
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  // A null value unsets the variable.
  ScopedVariable(const char* name, const char* value)
      : ScopedVariable(name, value ? std::optional<std::string>(value) : std::nullopt) {}
  ~ScopedVariable() { set(old_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void set(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace pendrel::test
