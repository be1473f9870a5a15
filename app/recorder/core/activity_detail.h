// ActivityDetail: the window or web page a sample showed, and the place it stands for.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "core/engine/base/json.h"

namespace pendrel {

struct ActivityDetail {
  std::string title;
  // The tab's origin and path; empty when the detail has no web page.
  std::string address;

  // Where the user was: the address when there is one, else the title
  // without leading decorations (spaces, bullets, asterisks and counters
  // such as "(3)"), so that "(3) Inbox" and "• Inbox" are one place.
  std::string place() const;

  // {"title", "address"}, the texts as recorded.
  JSON toJSON() const;

  // Field by field, canonically equivalent texts being equal.
  friend bool operator==(const ActivityDetail& a, const ActivityDetail& b);
};

}  // namespace pendrel

// Hashes the composed title, then the composed address, so that equal details hash alike.
template <>
struct std::hash<pendrel::ActivityDetail> {
  std::size_t operator()(const pendrel::ActivityDetail& detail) const;
};
