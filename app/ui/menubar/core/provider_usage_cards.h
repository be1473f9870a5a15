// The provider usage cards of a page: which providers and keys it shows, and every text of each card.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/model/core/provider_usage_account.h"
#include "app/ui/kit/core/date_texts.h"

namespace pendrel {

struct Snapshot;

// One figure row: a title, optional details below it, the value at the right.
struct ProviderUsageRow {
  std::string title;
  std::string details;
  std::string value;

  friend bool operator==(const ProviderUsageRow&, const ProviderUsageRow&) = default;
};

// One provider's card, closed (the header) and opened (the rest).
struct ProviderUsageCard {
  AIProvider provider = AIProvider::openrouter;
  std::string name;
  std::string description;
  // The headline of the card's figures, or "No synced days".
  std::string value;
  // The detail and the range note under the value; nothing when both are empty.
  std::optional<std::string> detail;
  // "Synced <from> through <last day> UTC".
  std::optional<std::string> synced;
  std::string lastSynced;
  std::vector<ProviderUsageRow> balance;
  std::vector<ProviderUsageRow> keys;
  // Only on the usage page, for providers whose keys can be routed.
  std::optional<ProviderUsageRow> unassigned;
  std::vector<ProviderUsageRow> models;
};

// The cards of the snapshot's accounts, in the snapshot's order. Without a
// project set every account shows in full; with one, only accounts with a
// key routed to a project of the set, with those keys alone, their summed
// figures, and neither the unassigned usage nor the models. Numbers are
// written in the texts' locale, the fetch time in their locale and zone.
std::vector<ProviderUsageCard> providerUsageCards(const Snapshot& snapshot,
                                                  const std::optional<std::set<std::string>>& projects,
                                                  const DateTexts& dates);

// The synced range's last day: the day before `until`, or `until` itself when it is no day.
std::string lastSyncedDay(const std::string& until);

}  // namespace pendrel
