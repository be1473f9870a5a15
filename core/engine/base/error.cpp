// EngineError codes.
#include "core/engine/base/error.h"

namespace pendrel {

std::string_view EngineError::code() const {
  switch (kind_) {
    case Kind::invalid: return "invalid_argument";
    case Kind::notFound: return "not_found";
    case Kind::conflict: return "conflict";
    case Kind::unsupported: return "internal";
  }
  return "internal";
}

}  // namespace pendrel
