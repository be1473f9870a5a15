// Which toast the main window shows: the last success, else a note about the agent sources on the pages that concern them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/navigation/page.h"

namespace pendrel {

struct Toast {
  enum class Symbol { success, information };

  std::string text;
  Symbol symbol = Symbol::success;

  // The symbol's name in the icon kit: "checkmark.circle" or "info.circle".
  std::string_view symbolName() const;

  // Nothing while an operation is busy; else the notice, else the source
  // message on the Overview or Review page, else nothing.
  static std::optional<Toast> choose(const std::optional<std::string>& busy, const std::optional<std::string>& notice,
                                     const std::optional<std::string>& sourceMessage,
                                     const std::optional<Page>& page);

  friend bool operator==(const Toast&, const Toast&) = default;
};

}  // namespace pendrel
