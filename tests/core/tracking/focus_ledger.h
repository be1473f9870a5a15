// FocusLedger: the shared ledger fixture with two clients and their projects, and block shortcuts for the tracking tests.
#pragma once

#include <cstdint>
#include <string>

#include "core/engine/base/json.h"
#include "tests/core/engine/ledger_fixture.h"

namespace pendrel::test {

inline constexpr std::int64_t minute = 60000;
inline constexpr std::int64_t hour = 60 * minute;

// Block ids in canonical form, in ascending text order.
inline const std::string idA = "0f8fad5b-d9cb-469f-a165-70867728950e";
inline const std::string idB = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
inline const std::string idC = "c56a4180-65aa-42ec-a945-5fd21dec0538";

// The clients Acme and Globex, the project Website of Acme and the project
// Research of Globex.
class FocusLedger : public LedgerTest {
 protected:
  FocusLedger() {
    db.script(
        "INSERT INTO clients VALUES ('Acme'), ('Globex');"
        "INSERT INTO projects VALUES ('Website', 'Acme', 'billable'), ('Research', 'Globex', 'internal');");
  }
};

// A closed block of Terminal time with this id and interval; callers set
// or replace keys with JSON::set or with().
inline JSON block(const std::string& id, std::int64_t startedAt, std::int64_t endedAt, bool closed = true) {
  return JSON::object({{"id", id},
                       {"app_id", "com.apple.Terminal"},
                       {"app_name", "Terminal"},
                       {"started_at", startedAt},
                       {"ended_at", endedAt},
                       {"closed", closed}});
}

inline JSON with(JSON object, const std::string& key, JSON value) {
  object.set(key, std::move(value));
  return object;
}

}  // namespace pendrel::test
