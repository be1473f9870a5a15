// PageHistory: the main window's back and forward stacks of pages.
#pragma once

#include <optional>
#include <vector>

#include "app/navigation/page.h"

namespace pendrel {

// Unbounded stacks, the most recent page last. A Back or Forward move sets
// `movingInHistory` so that the page change it causes records nothing more.
struct PageHistory {
  std::vector<Page> backStack;
  std::vector<Page> forwardStack;
  bool movingInHistory = false;

  // Records a change of the shown page from `old` to `now`: nothing after a
  // history move (the flag is consumed), nothing from no page or to the same
  // page; otherwise `old` goes onto the back stack and the forward stack empties.
  void record(const std::optional<Page>& old, const std::optional<Page>& now);

  // The page to show after Back (or Forward): the last of its stack, with the
  // current page (when set) moved onto the other stack. Nothing, and no
  // change, when the stack is empty.
  std::optional<Page> back(const std::optional<Page>& current);
  std::optional<Page> forward(const std::optional<Page>& current);
};

}  // namespace pendrel
