// The picker's search over the catalogue and the twin names whose rows show their ids.
#include "app/ui/rules/core/app_picker_list.h"

#include <map>
#include <set>

#include "core/platform/unicode.h"

namespace pendrel {

namespace {

std::string_view trimmedQuery(std::string_view query) { return unicode::trimmed(query, unicode::isSpaceOrNewline); }

}  // namespace

AppPickerList::AppPickerList(std::vector<InstalledMacApp> apps) : apps_(std::move(apps)) {
  std::map<std::string, std::set<std::string>> idsByName;
  for (const InstalledMacApp& app : apps_) idsByName[app.name].insert(app.id);
  sharesName_.reserve(apps_.size());
  for (const InstalledMacApp& app : apps_) sharesName_.push_back(idsByName[app.name].size() > 1);
}

std::vector<std::size_t> AppPickerList::matching(std::string_view query) const {
  const std::string_view trimmed = trimmedQuery(query);
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < apps_.size(); ++i) {
    if (apps_[i].matches(trimmed)) found.push_back(i);
  }
  return found;
}

std::optional<std::size_t> AppPickerList::returnPick(std::string_view query) const {
  const std::vector<std::size_t> found = matching(query);
  if (found.size() != 1) return std::nullopt;
  return found.front();
}

std::string_view AppPickerList::emptyText(std::string_view query) {
  return trimmedQuery(query).empty() ? "No apps found. Use Browse to select one." : "No apps match your search.";
}

}  // namespace pendrel
