// Fuzz target: the JSON parser must never crash, and what it accepts must print and read back stably.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/engine/base/error.h"
#include "core/engine/base/json.h"

namespace {

// Infinities print as "Infinity", which is not JSON text, so such values cannot read back.
bool allFinite(const pendrel::JSON& value) {
  if (const auto* items = value.arrayValue()) {
    for (const auto& item : *items) {
      if (!allFinite(item)) return false;
    }
  } else if (const auto* members = value.pairs()) {
    for (const auto& member : *members) {
      if (!allFinite(member.second)) return false;
    }
  } else if (value.kind() == pendrel::JSON::Kind::real) {
    return std::isfinite(*value.doubleValue());
  }
  return true;
}

void check(bool condition) {
  if (!condition) std::abort();
}

void exercise(std::string_view input, bool decimalFloats) {
  pendrel::JSON value;
  try {
    value = pendrel::JSON::parse(input, decimalFloats);
  } catch (const pendrel::EngineError& error) {
    const std::string message = error.message();
    check(message.rfind("Invalid JSON: ", 0) == 0);
    const std::size_t at = message.rfind(" at offset ");
    if (at != std::string::npos) {
      check(std::stoull(message.substr(at + 11)) <= input.size());
    } else {
      check(message == "Invalid JSON: Invalid UTF-8");
    }
    return;
  }
  const std::string compact = value.pythonText(std::nullopt, false);
  const std::string ascii = value.pythonText(std::nullopt, true);
  const std::string indented = value.pythonText(2, false);
  for (unsigned char c : ascii) check(c < 0x80);
  if (!allFinite(value)) return;
  // Each printed form reads back to a value that prints identically.
  for (const std::string* text : {&compact, &ascii, &indented}) {
    const pendrel::JSON again = pendrel::JSON::parse(*text);
    check(again.pythonText(std::nullopt, false) == compact);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  exercise(input, false);
  exercise(input, true);
  return 0;
}
