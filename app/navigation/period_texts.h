// The period menu's titles and custom start, and the subtitle under each page's title.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/model/core/period.h"
#include "app/model/core/snapshot.h"
#include "app/navigation/page.h"
#include "core/engine/base/values.h"

namespace pendrel::PeriodTexts {

// The shown snapshot's zone, else the system's.
std::string zone(const Snapshot* shown);

// The period's menu title in that zone at `now`.
std::string periodTitle(const Period& period, const Snapshot* shown, std::int64_t now = Values::nowMillis());

// The range "Custom…" opens its editor on: the last applied custom period,
// else the selected one, in that zone at `now`.
LedgerRange customStart(const std::optional<Period>& lastCustom, const Period& selected, const Snapshot* shown,
                        std::int64_t now = Values::nowMillis());

// The page's own part of the header subtitle. `reports` is the report's
// subtitle, shown on the Reports page; `locale` groups the digits of counts.
std::string subtitle(const std::optional<Page>& page, const Snapshot* shown, std::string_view reports,
                     std::string_view locale);

// The subtitle under the page title: the Overview's (and no page's) leads
// with the selected period's title.
std::string headerSubtitle(const Period& selected, const std::optional<Page>& page, const Snapshot* shown,
                           std::string_view reports, std::string_view locale,
                           std::int64_t now = Values::nowMillis());

}  // namespace pendrel::PeriodTexts
