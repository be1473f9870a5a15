// Fuzz target: the fixed forms' reader must give what the whole grammar gives for every text it reads, and parseAt what the grammar gives for all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/engine/base/values.h"
#include "core/engine/base/values_at.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const pendrel::TimeZone utc = pendrel::TimeZone::utc();
  static const pendrel::TimeZone kolkata = pendrel::Values::zone("Asia/Kolkata");
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto scanned = pendrel::Values::scannedAt(text, utc);
  if (const auto fixed = pendrel::Values::fixedAt(text); fixed && fixed != scanned) std::abort();
  if (pendrel::Values::parseAt(text, utc) != scanned) std::abort();
  if (pendrel::Values::parseAt(text, kolkata) != pendrel::Values::scannedAt(text, kolkata)) std::abort();
  return 0;
}
