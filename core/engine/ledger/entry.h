// Entry: one piece of work as reports read it (a ledger row, a recorded block or imported Toggl time), and its JSON form.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine/base/json.h"
#include "core/engine/base/optional_int.h"
#include "core/engine/base/shared_text.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/sql_row.h"

namespace pendrel {

// The text when present and not empty; nothing otherwise (no trimming).
std::optional<std::string> nonEmpty(const std::optional<std::string>& text);
SharedText nonEmpty(const SharedText& text);

struct Entry {
  // Where the entry comes from: an entries row, a recorded activity block,
  // or an imported Toggl interval.
  enum class Source { record, automatic, toggl };

  // The 26 columns of the entries table, in table order.
  static constexpr const auto& fields = Schema::entryFields;

  // Texts that repeat from entry to entry (provider, folder, project, ...)
  // are shared; those of one entry or a few (session, dedupe key, amount)
  // are its own.
  Source source = Source::record;
  // Whether the GitHub keys apply; beside source, in room it leaves.
  bool hasGitHub = false;
  // The entries id; "focus:" + block id; or "toggl:" + account + ":" + Toggl id.
  std::string id;
  // As stored; "human" for blocks and Toggl intervals.
  std::string kind;
  // Unix milliseconds of the entry (its start, for time).
  std::int64_t at = 0;
  SharedText provider;
  SharedText model;
  std::optional<std::string> session;
  SharedText folder;
  SharedText branch;
  SharedText task;
  SharedText project;
  SharedText label;
  OptionalInt millis;
  OptionalInt input;
  OptionalInt cached;
  OptionalInt cacheWrite;
  OptionalInt output;
  OptionalInt cents;
  OptionalInt reimbursable;
  OptionalInt promptTokens;
  OptionalInt cacheWrite1h;
  OptionalInt reasoning;
  SharedText tier;
  std::optional<std::string> recordedUSD;
  OptionalInt webSearches;
  std::optional<std::string> dedupeKey;
  OptionalInt replica;
  // A ledger row exactly as stored, kept only when its values do not all
  // read back as the fields above (another storage class, other columns);
  // the JSON form then shows it. Shared, as it is never changed.
  std::shared_ptr<const Row> storedRow;
  // The tag of the tracking rule that matched a recorded block.
  SharedText tag;
  SharedText githubRepo;
  OptionalInt githubPR;
  // The pull request of an agent run in a linked repository (JSON null when
  // none is known); no pointer when the entry has no such key. Shared, as
  // the runs of one branch carry the same one.
  std::shared_ptr<const JSON> pullRequest;
  SharedText client;
  SharedText projectKind;

  // The entry as it leaves the core: the 26 fields (or the stored row's columns),
  // then time_source and tag, the GitHub keys where they apply, client and
  // project_kind. The key order is part of the interface.
  JSON json() const;
  // "automatic" or "toggl"; nothing for a ledger row.
  std::optional<std::string> timeSource() const;
  // at + millis (absent counts as 0): where the entry's time ends. Throws
  // EngineError past the 64-bit range.
  std::int64_t end() const;
  // input + cached + cache_write + output, absent counts as 0. Throws
  // EngineError past the 64-bit range.
  std::int64_t tokenTotal() const;
  // The count of "input", "cached", "cache_write" or "output"; nothing for other names.
  std::optional<std::int64_t> tokens(std::string_view meter) const;
};

}  // namespace pendrel
