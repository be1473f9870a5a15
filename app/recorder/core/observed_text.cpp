// Observed: lossy UTF-8 repair of application and detail texts.
#include "app/recorder/core/observed_text.h"

#include "core/platform/unicode.h"

namespace pendrel::Observed {

ForegroundApp app(std::string_view id, std::string_view name) {
  return {unicode::decodeLossy(id), unicode::decodeLossy(name)};
}

ActivityDetail detail(std::string_view title, std::string_view address) {
  return {unicode::decodeLossy(title), unicode::decodeLossy(address)};
}

}  // namespace pendrel::Observed
