// Fuzz target: the hand-written date-time scanner must capture what the regular expression it replaced captures.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/engine/base/iso_scan.h"
#include "core/platform/unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const pendrel::unicode::Regex pattern = pendrel::unicode::Regex::fixed(
      "^([0-9]{4})-([0-9]{2})-([0-9]{2})"
      "(?:[T ]([0-9]{2})(?::([0-9]{2})(?::([0-9]{2})(?:\\.([0-9]{3}|[0-9]{6}))?)?)?)?"
      "(Z|[+-][0-9]{2}:[0-9]{2}(?::[0-9]{2})?)?$");
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto match = pattern.firstMatch(text);
  const auto parts = pendrel::IsoScan::parts(text);
  if (match.has_value() != parts.has_value()) std::abort();
  if (!match) return 0;
  for (std::size_t i = 1; i < parts->size(); ++i) {
    const auto& group = match->groups[i];
    if (group.has_value() != (*parts)[i].has_value()) std::abort();
    if (group && *group != *(*parts)[i]) std::abort();
  }
  return 0;
}
