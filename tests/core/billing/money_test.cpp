// Exact money: charges, a cap factor and a whole bill checked digit for digit against Python's decimal module.
#include <gtest/gtest.h>

#include "core/billing/summary.h"
#include "core/billing/usage.h"
#include "tests/core/billing/billing_ledger.h"

namespace pendrel::Billing {
namespace {

// The expected values were computed once with Python's decimal module in its
// default context (28 digits, half to even), in the order the bill uses:
//
//   from decimal import Decimal as D, ROUND_HALF_UP
//   H = D(3600000)
//   def cents_text(x):
//       return str((D(int(x.quantize(D(1), rounding=ROUND_HALF_UP))) / 100).quantize(D("0.01")))
//   (D(5400000) / H) * D(9500)                              # 14250.0      142.50
//   (D(1800000) / H) * D(1)                                 # 0.5          0.01
//   (D(180) / H) * D(10000)                                 # 0.50000      0.01
//   (D(540) / H) * D(10000)                                 # 1.50000      0.02
//   (D(1200000) / H) * D(6000)                              # 2000.000000000000000000000000  20.00
//   ((D("2") * D("1.50")) * D(1)) * 100                     # 300.00       3.00
//   ((D("0.333") * D("1E+1")) * D(1)) * 100                 # 333.00       3.33
//   ((D("1.23") * D("1.50")) * D("1.0837")) * 100           # 199.94265000 2.00
//   ((D("0.000005") * D(1)) * D("1.0837")) * 100            # 0.0005418500 0.00
//   D(10000) / D(30000)                                     # 0.3333333333333333333333333333
//   (D(180) / H).quantize(D("0.0001")), (D(540) / H).quantize(D("0.0001"))   # 0.0000 0.0002
//
//   # The bill of MoneyTest.AWholeBillAddsRoundedAmountsAndRoundsTheCapOnce:
//   rate = D("1.0837"); ct = lambda x: D(cents_text(x))
//   lab_you = (D(180) / H) * D(10000); site_you = (D(540) / H) * D(10000)
//   site_time = (D(1800000) / H) * D(6000)                  # 3000.0
//   factor = D(1000) / (D(0) + (site_time + D(0)))          # 0.3333333333333333333333333333
//   capped = (site_time + D(0)) * (1 - factor)              # 2000.000000000000000000000000
//   acme = (D(0) + ct(lab_you) + (ct(site_you) + ct(site_time))) - ct(capped)   # 10.03
//   shop = (((D(0) + D("1.23") + D("0.000005")) * D("1.50")) * rate) * 100      # 199.943462775000  2.00
//   zeta = (((D(0) + D("0.333")) * D("1E+1")) * rate) * 100                     # 360.872100        3.61
//   globex = D(0) + ct(shop) + ct(zeta)                     # 5.61;  total 15.64

constexpr std::int64_t hourMillis = 3600000;

TEST(Money, ChargesAreExactInTheWrittenOrder) {
  struct Case {
    std::string name;
    std::int64_t humanMillis = 0;
    std::int64_t agentMillis = 0;
    std::string apiUSD = "0";
    Effective terms;
    std::optional<PyDecimal> rate;
    std::optional<std::string> you, time, usage;
    std::string rounded;
  };
  const auto decimal = [](const char* text) { return *PyDecimal::fromText(text); };
  const auto terms = [&](std::optional<std::int64_t> human, const char* mode, std::optional<std::int64_t> agent,
                         const char* markup) {
    Effective effective;
    effective.humanCents = human;
    effective.agentMode = mode;
    effective.agentCents = agent;
    effective.markup = decimal(markup);
    return effective;
  };
  const Effective hybrid = terms({}, "hybrid", {}, "1.50");
  const Case cases[] = {
      {"90 minutes at 95.00", 5400000, 0, "0", terms(9500, "none", {}, "1"), {}, "14250.0", {}, {}, "142.50"},
      {"half an hour at 0.01", 1800000, 0, "0", terms(1, "none", {}, "1"), {}, "0.5", {}, {}, "0.01"},
      {"180 ms at 100.00", 180, 0, "0", terms(10000, "none", {}, "1"), {}, "0.50000", {}, {}, "0.01"},
      {"540 ms at 100.00", 540, 0, "0", terms(10000, "none", {}, "1"), {}, "1.50000", {}, {}, "0.02"},
      {"a third of an hour of agents", 0, 1200000, "0", terms({}, "time", 6000, "1"), {}, {},
       "2000.000000000000000000000000", {}, "20.00"},
      {"2 USD at markup 1.50 in USD", 0, 0, "2", hybrid, decimal("1"), {}, {}, "300.00", "3.00"},
      {"markup 1E+1", 0, 0, "0.333", terms({}, "usage", {}, "1E+1"), decimal("1"), {}, {}, "333.00", "3.33"},
      {"EUR at 1.0837", 0, 0, "1.23", hybrid, decimal("1.0837"), {}, {}, "199.94265000", "2.00"},
      {"a fraction of a cent", 0, 0, "0.000005", terms({}, "usage", {}, "1"), decimal("1.0837"), {}, {},
       "0.0005418500", "0.00"},
      {"usage without a rate", 0, 0, "2", hybrid, {}, {}, {}, {}, ""},
      {"time without an agent rate", 0, hourMillis, "0", hybrid, {}, {}, {}, {}, ""},
      {"no time at a rate", 0, 0, "0", terms(9500, "none", {}, "1"), {}, "0", {}, {}, "0.00"},
  };
  for (const Case& c : cases) {
    Usage usage;
    usage.human = {{0, c.humanMillis}};
    usage.threads.append(Span{0, c.agentMillis}, "t");
    usage.apiUSD = decimal(c.apiUSD.c_str());
    const Charges charged = charges(usage, c.terms, c.rate);
    const auto text = [](const std::optional<PyDecimal>& amount) {
      return amount ? std::optional(amount->description()) : std::nullopt;
    };
    EXPECT_EQ(text(charged.you), c.you) << c.name;
    EXPECT_EQ(text(charged.time), c.time) << c.name;
    EXPECT_EQ(text(charged.usage), c.usage) << c.name;
    for (const auto& amount : {charged.you, charged.time, charged.usage}) {
      if (amount) {
        EXPECT_EQ(PyDecimal::centsText(*amount), c.rounded) << c.name;
      }
    }
  }
  EXPECT_EQ(PyDecimal::hours(180), "0.0000");
  EXPECT_EQ(PyDecimal::hours(540), "0.0002");
}

class MoneyTest : public test::BillingLedger {};

TEST_F(MoneyTest, AWholeBillAddsRoundedAmountsAndRoundsTheCapOnce) {
  ledger("EUR");
  rate("1.0837");
  project("Site", "Acme");
  project("Lab", "Acme");
  project("Shop", "Globex");
  project("Zeta", "Globex");
  terms({{"client", "Acme"}, {"human_rate", "100"}, {"agent_mode", "time"}, {"agent_rate", "60"}, {"cap", "10"}});
  terms({{"project", "Site"}, {"human_rate", "100.00"}});
  terms({{"client", "Globex"}, {"agent_mode", "usage"}, {"markup", "1.50"}});
  terms({{"project", "Zeta"}, {"markup", "1e1"}});
  const std::int64_t june = at("2025-06-02T09:00");
  human("Site", june, 540);
  human("Lab", june, 180);
  runtime("Site", "s1", june, 1800000);
  usage("Shop", june, "1.23");
  usage("Shop", june + 1, "0.000005");
  usage("Zeta", june, "0.333");

  const JSON bill = call("billing_summary", JSON::object({{"start", "2025-06-01"}, {"end", "2025-07-01"}}));
  EXPECT_EQ(bill.pythonText(std::nullopt),
            R"({"currency": "EUR", "usd_exchange_rate": "1.0837", "needs_exchange_rate": false, )"
            R"("missing_human_rate": false, "clients": [{"client": "Acme", "projects": [)"
            R"({"project": "Lab", "agent_mode": "time", "lines": [{"item": "you", "hours": "0.0000", )"
            R"("rate": "100.00", "amount": "0.01"}], "subtotal": "0.01"}, )"
            R"({"project": "Site", "agent_mode": "time", "lines": [{"item": "you", "hours": "0.0002", )"
            R"("rate": "100.00", "amount": "0.02"}, {"item": "agent_time", "hours": "0.5000", "rate": "60.00", )"
            R"("amount": "30.00"}], "subtotal": "30.02"}], "monthly_cap": "10.00", "cap_reduction": "20.00", )"
            R"("total": "10.03"}, {"client": "Globex", "projects": [)"
            R"({"project": "Shop", "agent_mode": "usage", "lines": [{"item": "agent_usage", "api_usd": "1.23", )"
            R"("markup": "1.5", "tokens_without_api_price": 0, "amount": "2.00"}], "subtotal": "2.00"}, )"
            R"({"project": "Zeta", "agent_mode": "usage", "lines": [{"item": "agent_usage", "api_usd": "0.33", )"
            R"("markup": "10", "tokens_without_api_price": 0, "amount": "3.61"}], "subtotal": "3.61"}], )"
            R"("monthly_cap": null, "cap_reduction": null, "total": "5.61"}], "total": "15.64"})");

  const TimeZone zone = Store::timezone(db);
  const Catalog catalog(db);
  const StoredTerms stored = storedTerms(db);
  const Usages usages = collect(entries(at("2025-06-01T00:00"), at("2025-07-01T00:00")), catalog, zone);
  const CapFactors factors = capFactors(db, usages, stored, exchangeRate(db), catalog, zone, test::noRepos);
  EXPECT_EQ(factors.at({"Acme", "2025-06"}).description(), "0.3333333333333333333333333333");
}

}  // namespace
}  // namespace pendrel::Billing
