// base64: the standard Base64 text of bytes.
#pragma once

#include <string>
#include <string_view>

namespace pendrel {

// RFC 4648 with the standard alphabet, on one line, "=" padding kept.
std::string base64(std::string_view bytes);

}  // namespace pendrel
