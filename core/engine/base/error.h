// EngineError: the one error that operations throw; its message is what users read.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace pendrel {

class EngineError : public std::runtime_error {
 public:
  enum class Kind { invalid, notFound, conflict, unsupported };

  EngineError(Kind kind, std::string message)
      : std::runtime_error(std::move(message)), kind_(kind) {}

  static EngineError invalid(std::string message) { return {Kind::invalid, std::move(message)}; }
  static EngineError notFound(std::string message) { return {Kind::notFound, std::move(message)}; }
  static EngineError conflict(std::string message) { return {Kind::conflict, std::move(message)}; }
  static EngineError unsupported(std::string message) { return {Kind::unsupported, std::move(message)}; }

  Kind kind() const { return kind_; }
  // The message alone, with no code or prefix: callers show it unchanged.
  std::string message() const { return what(); }
  // The wire code: "invalid_argument", "not_found", "conflict" or "internal".
  std::string_view code() const;

 private:
  Kind kind_;
};

}  // namespace pendrel
