// AppPickerList: the installed-app picker's catalogue, its search and the rows it shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/installed_apps.h"

namespace pendrel {

// The catalogue in its own order. Which apps share their name with another
// id is worked out once, over the whole catalogue, so a search that hides
// one twin still shows the other's id.
class AppPickerList {
 public:
  explicit AppPickerList(std::vector<InstalledMacApp> apps = {});

  const std::vector<InstalledMacApp>& apps() const { return apps_; }
  // Whether another app of the catalogue has exactly this app's name and another id.
  bool sharesName(std::size_t index) const { return sharesName_[index]; }

  // The positions of the apps that match the query once trimmed, in order.
  std::vector<std::size_t> matching(std::string_view query) const;
  // What Return picks: the one matching app, and nothing with none or several.
  std::optional<std::size_t> returnPick(std::string_view query) const;
  // The list's empty text for the query, when nothing matches.
  static std::string_view emptyText(std::string_view query);

 private:
  std::vector<InstalledMacApp> apps_;
  std::vector<bool> sharesName_;
};

}  // namespace pendrel
