// Fuzz target: a tape parsed through a filter must fail exactly where the whole parse fails, with its message, and otherwise read as the whole value cut down by the filter; a tape read whole, its elements' equality and the check alone must agree with the whole parse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/engine/base/error.h"
#include "core/engine/base/json_filter.h"
#include "core/engine/base/json_tape.h"

namespace {

std::string outcome(const auto& parse) {
  try {
    return parse().pythonText(std::nullopt);
  } catch (const pendrel::EngineError& error) {
    return std::string("error: ") + error.what();
  }
}

int answer(const auto& compare) {
  try {
    return compare() ? 1 : 0;
  } catch (const pendrel::EngineError&) {
    return -1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const pendrel::JSONFilter inner{{{"a", nullptr}, {"t", nullptr}}};
  static const pendrel::JSONFilter nested{{{"a", &inner}, {"b", nullptr}}};
  static const pendrel::JSONFilter kinds{{{"t", nullptr}}, true};
  static const pendrel::JSONFilter record{
      {{"a", nullptr}, {"b", &nested}, {"c", &inner}, {"d", nullptr}, {"e", &kinds}}};
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string whole = outcome([&] { return pendrel::filtered(pendrel::JSON::parse(text), record); });
  // A tape reads as the tree, through the filter and whole; its lookups find what the tree's do.
  pendrel::JSONTape tape;
  if (outcome([&] { return tape.parse(text, &record).json(); }) != whole) std::abort();
  const std::string tree = outcome([&] { return pendrel::JSON::parse(text); });
  if (outcome([&] { return tape.parse(text).json(); }) != tree) std::abort();
  if (!tree.starts_with("error: ")) {
    const pendrel::JSON value = pendrel::JSON::parse(text);
    const pendrel::JSONView view = tape.parse(text);
    for (const char* key : {"a", "b", "c", "d", "e"}) {
      if (view[key].json().pythonText(std::nullopt) != value[key].pythonText(std::nullopt)) std::abort();
    }
    // Elements compare as their trees do, throwing where the trees' comparison throws.
    if (const pendrel::JSON::Array* items = value.arrayValue()) {
      std::size_t i = 0;
      for (const pendrel::JSONView left : view.elements()) {
        std::size_t j = 0;
        for (const pendrel::JSONView right : view.elements()) {
          if (answer([&] { return left.equals(right); }) != answer([&] { return (*items)[i] == (*items)[j]; })) {
            std::abort();
          }
          ++j;
        }
        ++i;
      }
    }
  }
  // The check that builds nothing passes and fails the same texts.
  if (pendrel::JSON::isValid(text) == whole.starts_with("error: ")) std::abort();
  return 0;
}
