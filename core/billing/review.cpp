// Review of unassigned work: grouping the period's entries without a project by where they came from.
#include "core/billing/review.h"

#include "core/billing/hash_fields.h"
#include "core/engine/base/checked.h"
#include "core/engine/base/ordered.h"
#include "core/engine/entry_store.h"

namespace pendrel::Reports {
namespace {

struct Source {
  std::optional<std::string> provider;
  std::optional<std::string> folder;
  std::optional<std::string> branch;

  friend bool operator==(const Source&, const Source&) = default;
};

struct SourceHash {
  std::size_t operator()(const Source& source) const {
    return Billing::hashFields(source.provider, source.folder, source.branch);
  }
};

struct Tally {
  std::int64_t events = 0;
  std::int64_t tokens = 0;
  std::int64_t runtime = 0;
  std::string sample;
};

}  // namespace

JSON review(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
            std::string_view period) {
  EntryStore::Scope scope = EntryStore::scope(db, start, end, period);
  Ordered<Source, Tally, SourceHash> sources;
  for (const Entry& entry : scope.entries) {
    if (entry.project) continue;
    Tally& tally = sources[{entry.provider, entry.folder, entry.branch}];
    tally.events += 1;
    tally.tokens = Checked::add(tally.tokens, entry.tokenTotal());
    tally.runtime = Checked::add(tally.runtime, entry.millis.value_or(0));
    tally.sample = entry.id;
  }
  JSON unassigned = JSON::array();
  for (const Source& source : sources.keys()) {
    const Tally& tally = *sources.find(source);
    unassigned.append(JSON::object({{"provider", JSON::optional(source.provider)},
                                    {"folder", JSON::optional(source.folder)},
                                    {"branch", JSON::optional(source.branch)},
                                    {"event_count", tally.events},
                                    {"tokens", tally.tokens},
                                    {"runtime_millis", tally.runtime},
                                    {"sample_entry_id", tally.sample}}));
  }
  scope.bounds.set("unassigned", std::move(unassigned));
  return scope.bounds;
}

}  // namespace pendrel::Reports
