// joined: texts put together with a separator between each two.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pendrel {

// The pieces with the separator between each two, empty pieces included.
inline std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) out += separator;
    out += pieces[i];
  }
  return out;
}

}  // namespace pendrel
