#include "app/recorder/core/profile_catalog_sync.h"

namespace pendrel {

std::optional<std::int64_t> ProfileCatalogSync::beginRefresh() {
  if (refreshInFlight_ || importInFlight_) return std::nullopt;
  refreshInFlight_ = true;
  return importRevision_;
}

std::optional<ChromeProfile::Catalog> ProfileCatalogSync::finishRefresh(ChromeProfile::Catalog discovered,
                                                                        std::int64_t startedAt,
                                                                        const ChromeProfile::Catalog& published,
                                                                        std::chrono::nanoseconds uptime) {
  refreshAfter_ = uptime + refreshInterval;
  refreshInFlight_ = false;
  if (startedAt != importRevision_ || discovered == published) return std::nullopt;
  return discovered;
}

bool ProfileCatalogSync::beginImport() {
  if (importInFlight_) return false;
  importInFlight_ = true;
  return true;
}

ChromeProfile::Catalog ProfileCatalogSync::finishImport(std::vector<ChromeProfile> profiles) {
  ++importRevision_;
  importInFlight_ = false;
  return {std::move(profiles), true};
}

std::string chromeProfileName(const ChromeProfile::Catalog& catalog, std::string_view id) {
  for (const ChromeProfile& profile : catalog.profiles) {
    if (profile.id == id) return profile.name;
  }
  return std::string(id);
}

}  // namespace pendrel
