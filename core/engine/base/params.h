// Params: typed reading of an operation's JSON parameters, with the fixed messages users see.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/json.h"

namespace pendrel {

// An operation's parameter value, normally a JSON object; any other kind
// reads like an object with no keys. An explicit null counts as absent for
// every accessor but has(). Every failure is EngineError::invalid with the
// key followed by a fixed text, such as "project must be a string".
struct Params {
  JSON json;

  // A string as it is, an integer as its decimal text, a double as its
  // float text; absent gives nothing. Else: "<key> must be a string".
  std::optional<std::string> string(std::string_view key) const;
  // As string(), but absent fails with "<key> is required". An empty string
  // is returned as it is.
  std::string required(std::string_view key) const;
  // An integer; a double that is integral and below 9e15 in magnitude; or a
  // string that, stripped, is an optional sign and ASCII digits fitting in
  // 64 bits. Else: "<key> must be an integer".
  std::optional<std::int64_t> integer(std::string_view key) const;
  // A boolean; absent gives false. Else: "<key> must be true or false".
  bool boolean(std::string_view key) const;
  // A list of strings; one string gives a one-element list. Else (also for
  // a list holding anything but strings): "<key> must be a list of strings".
  std::optional<std::vector<std::string>> strings(std::string_view key) const;
  // True when the object has a pair with the key, whatever its value.
  bool has(std::string_view key) const;
  // The value as it is, of any kind; null when absent.
  const JSON& value(std::string_view key) const;
};

// The keys that Params reads on the calling thread while it lives, so that a
// caller can learn which parameters an operation takes (the command grammar
// checks its parameter names against them). Logs nest: the innermost one
// records.
class ParamsReadLog {
 public:
  ParamsReadLog();
  ~ParamsReadLog();
  ParamsReadLog(const ParamsReadLog&) = delete;
  ParamsReadLog& operator=(const ParamsReadLog&) = delete;

  const std::set<std::string, std::less<>>& keys() const { return keys_; }

 private:
  friend struct Params;
  static void note(std::string_view key);

  ParamsReadLog* outer_;
  std::set<std::string, std::less<>> keys_;
};

}  // namespace pendrel
