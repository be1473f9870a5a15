// Choosing the providers and keys a page shows, and writing each card's texts.
#include "app/ui/menubar/core/provider_usage_cards.h"

#include <algorithm>

#include "app/model/core/provider_texts.h"
#include "app/model/core/snapshot.h"
#include "app/ui/menubar/core/provider_sheet_values.h"
#include "app/ui/menubar/core/provider_usage_texts.h"
#include "core/engine/base/day.h"

namespace pendrel {
namespace {

constexpr std::string_view noValue = "\u2014";

// The detail and the note, the non-empty ones joined.
std::string joined(std::string detail, const std::optional<std::string>& note) {
  if (!note) return detail;
  return detail.empty() ? *note : detail + " \u00B7 " + *note;
}

std::string rangeText(const std::string& from, const std::string& until) {
  return from + " through " + lastSyncedDay(until) + " UTC";
}

ProviderUsageCard card(const ProviderUsage::Account& account, const Snapshot& snapshot,
                       const std::vector<ProviderUsage::Line>& keys, bool scoped, const DateTexts& dates) {
  const std::string& locale = dates.locale();
  ProviderUsage::Metrics metrics;
  if (scoped) {
    for (const ProviderUsage::Line& key : keys) metrics.add(key.metrics);
  } else {
    metrics = account.totals;
  }
  ProviderUsageCard out;
  out.provider = account.provider;
  out.name = std::string(name(account.provider));
  out.description = std::string(usageDescription(account.provider));
  out.value = account.from ? ProviderUsage::headline(metrics, locale) : "No synced days";
  if (account.from) {
    std::optional<std::string> note;
    if (account.until && (snapshot.start < *account.from || *account.until < snapshot.endExclusive)) {
      note = rangeText(*account.from, *account.until);
    }
    if (std::string line = joined(ProviderUsage::detail(metrics, locale), note); !line.empty()) {
      out.detail = std::move(line);
    }
    if (account.until) out.synced = "Synced " + rangeText(*account.from, *account.until);
  }
  out.lastSynced = "Last synced " + dates.abbreviatedDateTime(account.fetchedAt * 1000);
  if (account.balance) {
    for (const auto& [label, amount] : *account.balance) {
      out.balance.push_back({label, "", ProviderUsage::dollars(amount, locale)});
    }
  }
  for (const ProviderUsage::Line& key : keys) {
    out.keys.push_back({key.name, assignmentText(key),
                        ProviderUsage::hasValues(key.metrics) ? ProviderUsage::headline(key.metrics, locale)
                                                              : std::string(noValue)});
  }
  if (!scoped) {
    if (supportsProjects(account.provider) && ProviderUsage::hasValues(account.unassigned)) {
      out.unassigned = ProviderUsageRow{"Unassigned usage", "", ProviderUsage::headline(account.unassigned, locale)};
    }
    for (const ProviderUsage::Line& model : account.models) {
      out.models.push_back(
          {model.name, ProviderUsage::detail(model.metrics, locale), ProviderUsage::headline(model.metrics, locale)});
    }
  }
  return out;
}

}  // namespace

std::string lastSyncedDay(const std::string& until) {
  const std::optional<Day> day = Day::fields(until);
  if (!day || !day->isValid()) return until;
  return day->adding(-1).iso();
}

std::vector<ProviderUsageCard> providerUsageCards(const Snapshot& snapshot,
                                                  const std::optional<std::set<std::string>>& projects,
                                                  const DateTexts& dates) {
  std::vector<ProviderUsageCard> cards;
  if (!snapshot.providerUsage) return cards;
  for (const ProviderUsage::Account& account : *snapshot.providerUsage) {
    if (!projects) {
      cards.push_back(card(account, snapshot, account.keys, false, dates));
      continue;
    }
    std::vector<ProviderUsage::Line> keys;
    std::copy_if(account.keys.begin(), account.keys.end(), std::back_inserter(keys),
                 [&](const ProviderUsage::Line& key) { return key.project && projects->count(*key.project); });
    if (!keys.empty()) cards.push_back(card(account, snapshot, keys, true, dates));
  }
  return cards;
}

}  // namespace pendrel
