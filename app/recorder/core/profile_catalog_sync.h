// ProfileCatalogSync: which Chrome profile catalogue wins when a discovery and an import overlap, and profile names.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/tracking/chrome_profiles.h"

namespace pendrel {

// A discovery reads the catalogue from disk, an import saves the profiles of
// a Local State file the user chose. They never run twice at once; an import
// finished while a discovery ran makes that discovery's catalogue stale, so
// a slow discovery cannot put back what the user just replaced.
class ProfileCatalogSync {
 public:
  // How long after a discovery the tab reading may start the next one.
  static constexpr std::chrono::seconds refreshInterval{30};

  // Starts a discovery unless a discovery or an import runs; gives the
  // import count to hand back to finishRefresh.
  std::optional<std::int64_t> beginRefresh();
  // Ends the discovery begun at `startedAt` imports, at `uptime`: gives the
  // catalogue to publish, or nothing when an import finished meanwhile or
  // the catalogue equals the published one.
  std::optional<ChromeProfile::Catalog> finishRefresh(ChromeProfile::Catalog discovered, std::int64_t startedAt,
                                                      const ChromeProfile::Catalog& published,
                                                      std::chrono::nanoseconds uptime);

  // Starts an import unless one runs.
  bool beginImport();
  // Ends an import: the catalogue to publish, always, marked as imported.
  ChromeProfile::Catalog finishImport(std::vector<ChromeProfile> profiles);
  // Ends a failed import; the next one may start.
  void importFailed() { importInFlight_ = false; }

  bool refreshInFlight() const { return refreshInFlight_; }
  bool importInFlight() const { return importInFlight_; }
  std::int64_t importRevision() const { return importRevision_; }
  // The earliest uptime of the next discovery the tab reading starts.
  std::chrono::nanoseconds refreshAfter() const { return refreshAfter_; }

 private:
  bool refreshInFlight_ = false;
  bool importInFlight_ = false;
  std::int64_t importRevision_ = 0;
  std::chrono::nanoseconds refreshAfter_{0};
};

// The display name of the first profile with exactly this id; the id itself when none has it.
std::string chromeProfileName(const ChromeProfile::Catalog& catalog, std::string_view id);

}  // namespace pendrel
