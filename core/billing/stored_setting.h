// storedSetting: a setting decoded by the caller, with the setting's key in front of any decoding error.
#pragma once

#include <optional>
#include <string>

#include "core/engine/base/error.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/settings.h"

namespace pendrel::Billing {

// The decoded value of a stored setting, or nothing without a row; a bad
// text fails with the setting's key before the decoder's or parser's
// message, so the user learns which setting holds it.
template <typename Decode>
auto decodedSetting(const std::string& key, const std::string& text, Decode decode) -> decltype(decode(text)) {
  try {
    return decode(text);
  } catch (const EngineError& error) {
    throw EngineError::invalid(key + ": " + error.what());
  }
}

template <typename Decode>
auto storedSetting(Database& db, const std::string& key, Decode decode)
    -> std::optional<decltype(decode(std::string()))> {
  const auto text = Store::setting(db, key);
  if (!text) return std::nullopt;
  return decodedSetting(key, *text, decode);
}

}  // namespace pendrel::Billing
