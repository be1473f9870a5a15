// BillingLedger: a ledger set up through the engine's operations, with agent entries written as rows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/engine/base/values.h"
#include "core/engine/entry_store.h"
#include "core/engine/ledger/settings.h"
#include "core/engine/ledger/store.h"
#include "tests/core/engine/ledger_fixture.h"

namespace pendrel::test {

// The element of a JSON array.
inline const JSON& item(const JSON& array, std::size_t index) { return array.arrayValue()->at(index); }

// No git in these tests: folders have no repositories.
inline std::vector<std::string> noRepos(const std::string&) { return {}; }

class BillingLedger : public LedgerTest {
 protected:
  int counter = 0;

  void ledger(const std::string& currency, const std::string& timezone = "UTC") {
    call("init_ledger", JSON::object({{"currency", currency}, {"timezone", timezone}}));
  }
  void project(const std::string& name, const std::optional<std::string>& client, const std::string& kind = "billable") {
    JSON params = JSON::object({{"name", name}, {"kind", kind}});
    if (client) params.set("client", *client);
    call("save_project", params);
  }
  // set_billing_terms with the given pairs, such as {"client", "Acme"}, {"cap", "100"}.
  void terms(std::initializer_list<JSON::Pair> pairs) { call("set_billing_terms", JSON::object(pairs)); }
  void rate(const std::string& text) { call("set_exchange_rate", JSON::object({{"rate", text}})); }

  // Unix milliseconds of a local wall time ("2025-04-01T01:00") in the ledger's zone.
  std::int64_t at(const std::string& text) { return *Values::parseAt(text, Store::timezone(db)); }

  void human(const std::string& project, std::int64_t start, std::int64_t millis) {
    add({{"kind", "human"}, {"at", start}, {"project", project}, {"millis", millis}});
  }
  void runtime(const std::string& project, const std::string& session, std::int64_t start, std::int64_t millis,
               const std::string& provider = "codex") {
    add({{"kind", "runtime"}, {"at", start}, {"project", project}, {"provider", provider}, {"session", session},
         {"millis", millis}});
  }
  // A usage row priced by the US dollars the agent recorded, or, without
  // them, of a model no catalogue knows.
  void usage(const std::string& project, std::int64_t start, const std::optional<std::string>& usd,
             std::int64_t input = 0) {
    Store::EntryFields fields{{"kind", "usage"}, {"at", start},  {"project", project},
                              {"provider", "codex"}, {"model", "unknown-model"}, {"input", input}};
    if (usd) fields["recorded_usd"] = *usd;
    add(std::move(fields));
  }
  void add(Store::EntryFields fields) {
    fields["id"] = "e" + std::to_string(++counter);
    Store::addEntry(db, fields, false);
  }

  std::vector<Entry> entries(std::int64_t since, std::int64_t until) {
    return EntryStore::entries(db, since, until, noRepos);
  }
};

}  // namespace pendrel::test
