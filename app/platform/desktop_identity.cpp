// DesktopIdentities: the look-ups from window hints to desktop entries.
#include "app/platform/desktop_identity.h"

#include "core/platform/app_identity.h"

namespace pendrel {
namespace {

std::optional<std::string> withoutExtension(const std::optional<std::string>& id) {
  constexpr std::string_view extension = ".desktop";
  if (!id || !id->ends_with(extension)) return id;
  return id->substr(0, id->size() - extension.size());
}

}  // namespace

DesktopIdentities::DesktopIdentities(std::vector<InstalledMacApp> apps) : apps_(std::move(apps)) {
  // The catalogue comes in name order with one entry per id; the first
  // entry claiming a class or a program keeps it.
  for (std::size_t i = 0; i < apps_.size(); ++i) {
    const InstalledMacApp& app = apps_[i];
    byID_.emplace(app.id, i);
    if (app.startupWMClass) byWMClass_.emplace(*app.startupWMClass, i);
    for (const std::string& program : app.programPaths()) byProgram_.emplace(program, i);
  }
}

const InstalledMacApp* DesktopIdentities::find(const std::map<std::string, std::size_t>& index,
                                               const std::optional<std::string>& key) const {
  if (!key) return nullptr;
  const auto found = index.find(*key);
  return found == index.end() ? nullptr : &apps_[found->second];
}

std::optional<DesktopIdentity> DesktopIdentities::identify(const WindowHints& hints) const {
  const auto applicationID = withoutExtension(hints.applicationID);
  const InstalledMacApp* app =
      find(byID_, applicationID ? std::optional(AppIdentity::canonicalID(*applicationID)) : std::nullopt);
  if (!app) app = find(byWMClass_, hints.windowClass);
  if (!app) app = find(byWMClass_, hints.instance);
  if (!app) app = find(byProgram_, hints.executable);
  if (app) return DesktopIdentity{app->id, app->name};
  if (!hints.windowClass || hints.windowClass->empty()) return std::nullopt;
  return DesktopIdentity{AppIdentity::canonicalID(*hints.windowClass), *hints.windowClass};
}

}  // namespace pendrel
