// Period titles in the shown ledger's zone, and header subtitles built from the shown snapshot.
#include "app/navigation/period_texts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/model/core/display_format.h"
#include "core/engine/base/time_zones.h"

namespace pendrel::PeriodTexts {

namespace {

constexpr std::string_view separator = " · ";

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

bool leadsWithPeriod(const std::optional<Page>& page) { return !page || page->kind == Page::Kind::overview; }

}  // namespace

std::string zone(const Snapshot* shown) { return shown ? shown->timezone : TimeZone::current().identifier(); }

std::string periodTitle(const Period& period, const Snapshot* shown, std::int64_t now) {
  return period.title(zone(shown), now);
}

LedgerRange customStart(const std::optional<Period>& lastCustom, const Period& selected, const Snapshot* shown,
                        std::int64_t now) {
  return lastCustom.value_or(selected).range(zone(shown), now);
}

std::string subtitle(const std::optional<Page>& page, const Snapshot* shown, std::string_view reports,
                     std::string_view locale) {
  if (!shown) return {};
  if (!page) return shown->dateLabel();
  switch (page->kind) {
    case Page::Kind::project: {
      const auto found = std::find_if(shown->projects.begin(), shown->projects.end(),
                                      [&page](const Project& project) { return project.name == page->name; });
      if (found == shown->projects.end()) return shown->dateLabel();
      std::vector<std::string> parts;
      if (found->client) parts.push_back(*found->client);
      parts.push_back(found->category());
      parts.push_back(shown->dateLabel());
      return joined(parts);
    }
    case Page::Kind::review:
      return countText(static_cast<std::int64_t>(shown->unassigned().size()), locale) + " unassigned" +
             std::string(separator) + shown->dateLabel();
    case Page::Kind::reports: return std::string(reports);
    case Page::Kind::timeline:
    case Page::Kind::diary: return {};
    case Page::Kind::overview:
    case Page::Kind::clients:
    case Page::Kind::projects:
    case Page::Kind::client: return shown->dateLabel();
  }
  return {};
}

std::string headerSubtitle(const Period& selected, const std::optional<Page>& page, const Snapshot* shown,
                           std::string_view reports, std::string_view locale, std::int64_t now) {
  const std::string own = subtitle(page, shown, reports, locale);
  if (!leadsWithPeriod(page)) return own;
  return periodTitle(selected, shown, now) + std::string(separator) + own;
}

}  // namespace pendrel::PeriodTexts
