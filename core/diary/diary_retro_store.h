// DiaryRetroStore: month, quarter and year retrospectives in the ledger, their due rule, requests and work documents.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/diary/diary_clock.h"
#include "core/diary/diary_entry.h"
#include "core/diary/diary_period.h"
#include "core/diary/diary_retro.h"
#include "core/engine/base/json.h"
#include "core/engine/ledger/database.h"

// A scope is one project, or all projects combined (no project, stored as
// NULL and matched with "project IS ?"). Every function runs on the caller's
// connection and inside its transaction, opens none and posts no change
// notification. Instants, `now` among them, are Unix milliseconds. A stored
// row whose period key does not read fails with DiaryPeriod::invalidMessage;
// one whose content or edits do not decode fails naming the column.
namespace pendrel::DiaryRetroStore {

using Scope = std::optional<std::string>;

// The brief a scope's retrospectives get when none is set.
extern const std::string_view briefTemplate;

// A project's routine's retroBrief, else the setting "diary_retro_brief" for
// the combined scope; as stored unless absent or blank, then briefTemplate.
std::string brief(Database& db, const Scope& project);

std::optional<DiaryRetro> retro(Database& db, const Scope& project, const DiaryPeriod& period);
// One kind's retrospectives of a project, of the combined scope (`combined`)
// or of every project, newest first; equal periods keep the database's order.
std::vector<DiaryRetro> retros(Database& db, DiaryPeriod::Kind kind, const Scope& project, bool combined);
// Replaces the person's edits; the content, revision and fingerprint stay,
// so edits never make a retrospective stale. A retrospective that no longer
// exists fails with EngineError::notFound retroGone.
extern const std::string_view retroGone;
void saveEdits(Database& db, const DiaryRetro& retro, const DiaryEdits& edits);

// From the second workday after the period's last day on.
bool ended(const DiaryPeriod& period, const DiaryClock& clock, std::int64_t now);

// Records the person's request, behind any others.
void request(Database& db, const Scope& project, const DiaryPeriod& period, std::int64_t now);
// The scope's requests, oldest first; unreadable targets are skipped.
std::vector<DiaryPeriod> requests(Database& db, const Scope& project);

// What a retrospective is written from, as "count/revision sum" pieces: the
// scope's entries of the period, its retrospectives of the period's parts,
// and (combined) every project's retrospective of the period. "40/52 3/5".
std::string fingerprint(Database& db, const Scope& project, const DiaryPeriod& period);
// The ended periods from January 1 three years back (or the first entry) on
// that hold an entry of the scope and have no complete retrospective with the
// current fingerprint; in period order.
std::vector<DiaryPeriod> due(Database& db, const Scope& project, std::int64_t now);
// The oldest request, else the first due period.
std::optional<DiaryPeriod> nextWork(Database& db, const Scope& project, std::int64_t now);
// Saves an agent's retrospective written from revision `revision` (0 for a
// new one) and clears the scope's request for the period. An unchanged one
// (content, completeness and fingerprint) stores nothing and returns false,
// before the revision check. The person's edits stay.
bool submit(Database& db, const Scope& project, const DiaryPeriod& period, std::int64_t revision,
            const DiaryRetroContent& content, std::int64_t now);

// --- Work documents ---------------------------------------------------------

// The scope's entries dated inside the period, oldest day first: the diary
// store's order reversed, so one day's projects come in reverse name order.
std::vector<DiaryEntry> entries(Database& db, const Scope& project, const DiaryPeriod& period);
// A retrospective as agents read it, edits applied.
JSON retroJSON(const DiaryRetro& retro);
// The period's entries (a month) or part documents (a quarter or year),
// and for the combined scope every project's retrospective of the period.
JSON inputs(Database& db, const Scope& project, const DiaryPeriod& period);
// Diary days and entries, focused and agent hours between the period's
// calendar midnights, per project for the combined scope.
JSON stats(Database& db, const Scope& project, const DiaryPeriod& period);

}  // namespace pendrel::DiaryRetroStore
