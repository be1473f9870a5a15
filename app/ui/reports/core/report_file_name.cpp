// Reducing a client name to a piece of a file name.
#include "app/ui/reports/core/report_file_name.h"

#include <unicode/uchar.h>

#include "core/platform/unicode.h"

namespace pendrel::ReportFileName {

namespace {

bool kept(char32_t scalar) {
  if (scalar == U'_') return true;
  return (U_GET_GC_MASK(static_cast<UChar32>(scalar)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

}  // namespace

std::string fileSafe(std::string_view client) {
  std::string safe;
  bool dropped = false;
  for (std::size_t offset = 0; offset < client.size();) {
    const char32_t scalar = unicode::nextScalar(client, offset);
    if (!kept(scalar)) {
      dropped = true;
      continue;
    }
    if (dropped && !safe.empty()) safe += '-';
    dropped = false;
    unicode::appendScalar(safe, scalar);
  }
  safe = std::string(unicode::graphemePrefix(safe, 60));
  return safe.empty() ? "Client" : safe;
}

std::string make(std::string_view client, std::string_view firstDay, std::string_view suffix,
                 std::string_view extension) {
  return "Report-" + fileSafe(client) + "-" + std::string(firstDay) + std::string(suffix) + "." +
         std::string(extension);
}

}  // namespace pendrel::ReportFileName
