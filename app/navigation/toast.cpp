// The toast's choice between a notice and a source message.
#include "app/navigation/toast.h"

namespace pendrel {

std::string_view Toast::symbolName() const { return symbol == Symbol::success ? "checkmark.circle" : "info.circle"; }

std::optional<Toast> Toast::choose(const std::optional<std::string>& busy, const std::optional<std::string>& notice,
                                   const std::optional<std::string>& sourceMessage, const std::optional<Page>& page) {
  if (busy) return std::nullopt;
  if (notice) return Toast{*notice, Symbol::success};
  const bool concernsSources = page && (page->kind == Page::Kind::overview || page->kind == Page::Kind::review);
  if (sourceMessage && concernsSources) return Toast{*sourceMessage, Symbol::information};
  return std::nullopt;
}

}  // namespace pendrel
