// The billing summary: usage groups summed per project, lines priced and rounded, caps applied per client.
#include "core/billing/summary.h"

#include "core/billing/hash_fields.h"
#include "core/billing/usage.h"
#include "core/engine/base/checked.h"
#include "core/engine/base/text.h"
#include "core/engine/ledger/settings.h"

namespace pendrel::Billing {
namespace {

struct ProjectKey {
  std::optional<std::string> client;
  std::string project;

  friend bool operator==(const ProjectKey&, const ProjectKey&) = default;
};

struct ProjectKeyHash {
  std::size_t operator()(const ProjectKey& key) const { return hashFields(key.client, key.project); }
};

// A project's sums over the months of the period; charges stay unrounded.
struct ProjectTotals {
  Effective terms;
  std::int64_t humanMillis = 0;
  std::int64_t agentMillis = 0;
  PyDecimal apiUSD;
  std::int64_t unpriced = 0;
  std::optional<PyDecimal> you;
  std::optional<PyDecimal> time;
  std::optional<PyDecimal> usage;
  PyDecimal capped;
};

struct ClientBill {
  JSON projects = JSON::array();
  JSON cap;
  PyDecimal reduction;
};

void add(std::optional<PyDecimal>& total, const std::optional<PyDecimal>& charge) {
  if (charge) total = orZero(total) + *charge;
}

JSON optionalCents(const std::optional<PyDecimal>& amount) {
  return amount ? JSON(PyDecimal::centsText(*amount)) : JSON();
}

JSON optionalMoney(const std::optional<std::int64_t>& cents) {
  return cents ? JSON(PyDecimal::money(*cents)) : JSON();
}

// A money text read back, or 0 for a null amount.
PyDecimal amountValue(const JSON& amount) {
  const auto text = amount.stringValue();
  return text ? PyDecimal::fromText(*text).value_or(PyDecimal::zero()) : PyDecimal::zero();
}

// Whole cents, rounded half away from zero, as the money text reads back.
PyDecimal roundedCents(const PyDecimal& cents) { return amountValue(PyDecimal::centsText(cents)); }

// The lines of one project: "you", "agent_time", "agent_usage", as far as
// there is something to bill.
JSON lines(const ProjectTotals& totals, bool& missingHumanRate) {
  const Effective& terms = totals.terms;
  JSON result = JSON::array();
  if (totals.humanMillis != 0) {
    if (!terms.humanCents) missingHumanRate = true;
    result.append(JSON::object({{"item", "you"},
                                {"hours", PyDecimal::hours(totals.humanMillis)},
                                {"rate", optionalMoney(terms.humanCents)},
                                {"amount", optionalCents(totals.you)}}));
  }
  if (isTimeMode(terms.agentMode) && totals.agentMillis != 0) {
    result.append(JSON::object({{"item", "agent_time"},
                                {"hours", PyDecimal::hours(totals.agentMillis)},
                                {"rate", optionalMoney(terms.agentCents)},
                                {"amount", optionalCents(totals.time)}}));
  }
  if (isUsageMode(terms.agentMode) && (!totals.apiUSD.isZero() || totals.unpriced != 0)) {
    result.append(JSON::object({{"item", "agent_usage"},
                                {"api_usd", totals.apiUSD.quantized(-2).plain()},
                                {"markup", terms.markup.normalized().plain()},
                                {"tokens_without_api_price", totals.unpriced},
                                {"amount", optionalCents(totals.usage)}}));
  }
  return result;
}

}  // namespace

JSON summary(Database& db, const std::vector<Entry>& entries, const Catalog& catalog,
             const EntryStore::RepoLookup& worktreeRepos, const std::optional<Span>& whole,
             Reports::Quotes* quotes) {
  const TimeZone zone = Store::timezone(db);
  const std::optional<PyDecimal> rate = exchangeRate(db);
  const StoredTerms stored = storedTerms(db);
  const Usages usages = collect(entries, catalog, zone, quotes);
  const CapFactors factors = capFactors(db, usages, stored, rate, catalog, zone, worktreeRepos,
                                           whole ? std::optional(PeriodEntries{*whole, &entries}) : std::nullopt);

  Ordered<ProjectKey, ProjectTotals, ProjectKeyHash> projects;
  for (const UsageKey& key : usages.keys()) {
    const Usage& usage = *usages.find(key);
    ProjectTotals& totals = projects[{key.client, key.project}];
    totals.terms = effective(stored, key.client, key.project);
    totals.humanMillis = Checked::add(totals.humanMillis, usage.humanMillis());
    totals.agentMillis = Checked::add(totals.agentMillis, usage.agentMillis());
    totals.apiUSD += usage.apiUSD;
    totals.unpriced = Checked::add(totals.unpriced, usage.unpricedTokens);
    const Charges charged = charges(usage, totals.terms, rate);
    const auto factor = factors.find({key.client, key.month});
    add(totals.you, charged.you);
    add(totals.time, charged.time);
    add(totals.usage, charged.usage);
    // Your own time is never capped.
    totals.capped += (orZero(charged.time) + orZero(charged.usage)) *
                     (PyDecimal::one() - (factor == factors.end() ? PyDecimal::one() : factor->second));
  }

  const auto order = stableSorted(projects.keys(), [](const ProjectKey& a, const ProjectKey& b) {
    const std::string_view clientA = a.client ? std::string_view(*a.client) : "";
    const std::string_view clientB = b.client ? std::string_view(*b.client) : "";
    if (clientA != clientB) return pyLess(clientA, clientB);
    return pyLess(a.project, b.project);
  });
  bool missingHumanRate = false;
  bool billsUsage = false;
  Ordered<std::optional<std::string>, ClientBill> clients;
  for (const ProjectKey& key : order) {
    const ProjectTotals& totals = *projects.find(key);
    JSON projectLines = lines(totals, missingHumanRate);
    if (projectLines.arrayValue()->empty()) continue;
    PyDecimal subtotal = PyDecimal::zero();
    for (const JSON& line : *projectLines.arrayValue()) {
      subtotal += amountValue(line["amount"]);
      if (line["item"] == JSON("agent_usage")) billsUsage = true;
    }
    ClientBill* bill = clients.find(key.client);
    if (!bill) {
      const auto terms = key.client ? stored.clients.find(*key.client) : stored.clients.end();
      clients.set(key.client, {JSON::array(),
                               optionalMoney(terms == stored.clients.end() ? std::nullopt : terms->second.capCents),
                               PyDecimal::zero()});
      bill = clients.find(key.client);
    }
    bill->reduction += totals.capped;
    bill->projects.append(JSON::object({{"project", key.project},
                                        {"agent_mode", totals.terms.agentMode},
                                        {"lines", std::move(projectLines)},
                                        {"subtotal", subtotal.fixedText(2)}}));
  }

  JSON clientList = JSON::array();
  PyDecimal grandTotal = PyDecimal::zero();
  for (const auto& client : clients.keys()) {
    const ClientBill& bill = *clients.find(client);
    PyDecimal sum = PyDecimal::zero();
    for (const JSON& project : *bill.projects.arrayValue()) sum += amountValue(project["subtotal"]);
    const PyDecimal reduction = roundedCents(bill.reduction);
    const PyDecimal total = sum - reduction;
    grandTotal += total;
    clientList.append(JSON::object({{"client", JSON::optional(client)},
                                    {"projects", bill.projects},
                                    {"monthly_cap", bill.cap},
                                    {"cap_reduction", reduction.isZero() ? JSON() : JSON(reduction.fixedText(2))},
                                    {"total", total.fixedText(2)}}));
  }
  return JSON::object({{"currency", Store::currency(db)},
                       {"usd_exchange_rate", rate ? JSON(rate->plain()) : JSON()},
                       {"needs_exchange_rate", !rate && billsUsage},
                       {"missing_human_rate", missingHumanRate},
                       {"clients", std::move(clientList)},
                       {"total", grandTotal.fixedText(2)}});
}

}  // namespace pendrel::Billing
