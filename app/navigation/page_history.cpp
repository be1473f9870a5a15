// Recording page changes and moving back and forward between them.
#include "app/navigation/page_history.h"

namespace pendrel {

namespace {

std::optional<Page> move(std::vector<Page>& from, std::vector<Page>& to, const std::optional<Page>& current,
                         bool& moving) {
  if (from.empty()) return std::nullopt;
  Page target = std::move(from.back());
  from.pop_back();
  if (current) to.push_back(*current);
  moving = true;
  return target;
}

}  // namespace

void PageHistory::record(const std::optional<Page>& old, const std::optional<Page>& now) {
  if (movingInHistory) {
    movingInHistory = false;
    return;
  }
  if (!old || old == now) return;
  backStack.push_back(*old);
  forwardStack.clear();
}

std::optional<Page> PageHistory::back(const std::optional<Page>& current) {
  return move(backStack, forwardStack, current, movingInHistory);
}

std::optional<Page> PageHistory::forward(const std::optional<Page>& current) {
  return move(forwardStack, backStack, current, movingInHistory);
}

}  // namespace pendrel
