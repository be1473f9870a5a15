// Usage blocks: windows on whole UTC hours, blocks with burn rate and projection, plan limits and the operation.
#include "core/billing/usage_blocks.h"

#include <gtest/gtest.h>

#include "tests/core/billing/desktop_ledger.h"
#include "tests/support/scoped_variable.h"

namespace pendrel {
namespace {

constexpr std::int64_t minute = 60000;
constexpr std::int64_t hour = 60 * minute;
// 2025-06-02T00:00:00Z.
constexpr std::int64_t midnight = 1748822400000;

std::int64_t utc(std::int64_t hours, std::int64_t minutes = 0) { return midnight + hours * hour + minutes * minute; }

Entry row(std::int64_t time) {
  Entry entry;
  entry.kind = "usage";
  entry.at = time;
  return entry;
}

// "start-end:rows" per window, times in minutes after midnight.
std::string windows(const std::vector<std::int64_t>& times) {
  std::vector<Entry> rows;
  for (std::int64_t time : times) rows.push_back(row(time));
  std::string text;
  for (const Blocks::Window& window : Blocks::windows(rows)) {
    text += std::to_string((window.start - midnight) / minute) + "-" +
            std::to_string((window.end - midnight) / minute) + ":" + std::to_string(window.entries.size()) + " ";
  }
  return text;
}

TEST(UsageBlockWindows, OpenOnTheHourAndCloseAfterFiveHours) {
  EXPECT_EQ(windows({}), "");
  EXPECT_EQ(windows({utc(10, 20), utc(12), utc(15, 10)}), "600-900:2 900-1200:1 ");
  EXPECT_EQ(windows({utc(10, 20), utc(15)}), "600-900:1 900-1200:1 ");
  EXPECT_EQ(windows({utc(10), utc(15) - 1}), "600-900:2 ");
  // A whole UTC hour, also before 1970.
  EXPECT_EQ(Blocks::windows({row(-1)}).front().start, -hour);
  EXPECT_EQ(Blocks::windows({row(-hour)}).front().start, -hour);
}

TEST(UsageBlockArithmetic, FloorsAndFourPlaces) {
  EXPECT_EQ(Blocks::floorMod(-1, hour), hour - 1);
  EXPECT_EQ(Blocks::floorMod(7, -3), -2);
  EXPECT_EQ(Blocks::floorMod(-6, 3), 0);
  EXPECT_EQ(Blocks::money(*PyDecimal::fromText("1.5")), "1.5000");
  EXPECT_EQ(Blocks::money(*PyDecimal::fromText("0.00005")), "0.0000");
  EXPECT_EQ(Blocks::money(*PyDecimal::fromText("0.00015")), "0.0002");
  EXPECT_EQ(Blocks::money(PyDecimal::zero()), "0.0000");
}

class UsageBlocksTest : public test::DesktopLedger {
 protected:
  void SetUp() override { ledger("EUR"); }
  void use(const std::string& id, std::int64_t time, const std::string& provider, std::int64_t input,
           std::int64_t output, const char* model, const char* usd = nullptr) {
    insert(id, "usage", time, ", provider, model, input, output, recorded_usd",
           ", '" + provider + "', " + (model ? "'" + std::string(model) + "'" : "NULL") + ", " + std::to_string(input) +
               ", " + std::to_string(output) + ", " + (usd ? "'" + std::string(usd) + "'" : "NULL"));
  }
  // "provider start-end" of each block, hours after midnight.
  std::string listed(const JSON& document) {
    std::string text;
    for (const JSON& block : *document["blocks"].arrayValue()) {
      text += *block["provider"].stringValue() + " " + std::to_string((*block["start"].intValue() - midnight) / hour) +
              "-" + std::to_string((*block["end"].intValue() - midnight) / hour) + " ";
    }
    return text;
  }
  JSON blocks(std::int64_t hours, bool active, std::int64_t now) { return Blocks::usageBlocks(db, hours, active, now); }
};

TEST_F(UsageBlocksTest, ActiveBlockWithBurnRateAndProjection) {
  use("u1", utc(10), "codex", 1000, 0, "gpt-5", "0.30");
  use("u2", utc(10, 30), "codex", 0, 500, "gpt-5-mini", "0.15");
  use("u3", utc(10, 40), "codex", 100, 100, "", nullptr);
  EXPECT_EQ(blocks(24, false, utc(11)).pythonText(std::nullopt),
            R"({"now": 1748862000000, "window_hours": 5, "blocks": [{"provider": "codex", "start": 1748858400000, )"
            R"("end": 1748876400000, "first_at": 1748858400000, "last_at": 1748860800000, "active": true, )"
            R"("requests": 3, "tokens": {"input": 1100, "cached": 0, "cache_write": 0, "output": 600}, )"
            R"("total_tokens": 1700, "api_value_usd": "0.4500", "tokens_without_api_price": 200, )"
            R"("models": ["gpt-5", "gpt-5-mini", "unknown"], "resets_in_minutes": 240, )"
            R"("burn_rate": {"tokens_per_minute": 42, "api_value_usd_per_hour": "0.6750"}, )"
            R"("projection": {"total_tokens": 11900, "api_value_usd": "3.1500"}}], "plan_limits": []})");
}

TEST_F(UsageBlocksTest, ShortHistoryHasNoRateAndClosedBlocksNoRateKeys) {
  use("u1", utc(10), "codex", 10, 0, "b");
  use("u2", utc(10) + 30000, "codex", 10, 0, "a");
  use("u3", utc(2), "codex", 5, 0, "m");
  const JSON document = blocks(24, false, utc(11) + 59999);
  const JSON& open = test::item(document["blocks"], 0);
  EXPECT_EQ(test::DesktopLedger::keys(open),
            "provider start end first_at last_at active requests tokens total_tokens api_value_usd "
            "tokens_without_api_price models resets_in_minutes burn_rate projection");
  EXPECT_EQ(open["resets_in_minutes"], JSON(239));
  EXPECT_EQ(open["burn_rate"], JSON());
  EXPECT_EQ(open["projection"], JSON());
  // Equal tallies keep the order the models first appeared in.
  EXPECT_EQ(open["models"], JSON::strings({"b", "a"}));
  const JSON& closed = test::item(document["blocks"], 1);
  EXPECT_EQ(test::DesktopLedger::keys(closed),
            "provider start end first_at last_at active requests tokens total_tokens api_value_usd "
            "tokens_without_api_price models");
  EXPECT_EQ(closed["api_value_usd"], JSON("0.0000"));
  EXPECT_EQ(closed["tokens_without_api_price"], JSON(5));
  EXPECT_EQ(listed(blocks(24, true, utc(11))), "codex 10-15 ");
}

TEST_F(UsageBlocksTest, RangeAnchorAndOrder) {
  // With 5 hours at 16:00 the range starts at 11:00: the window 10-15 reaches
  // into it, the window 5-10 does not.
  use("a1", utc(5, 30), "codex", 1, 0, "m");
  use("a2", utc(10, 15), "codex", 1, 0, "m");
  EXPECT_EQ(listed(blocks(5, false, utc(16))), "codex 10-15 ");
  // A run of rows each less than five hours apart, begun before the range:
  // windows are formed from its first row, so 7-12 stays one window.
  use("b1", utc(7, 10), "claude", 1, 0, "m");
  use("b2", utc(9, 50), "claude", 1, 0, "m");
  use("b3", utc(12, 30), "claude", 1, 0, "m");
  EXPECT_EQ(listed(blocks(5, false, utc(16))), "claude 12-17 codex 10-15 claude 7-12 ");
  // Equal starts: the later provider first.
  use("c1", utc(10, 45), "amp", 1, 0, "m");
  EXPECT_EQ(listed(blocks(5, false, utc(16))), "claude 12-17 codex 10-15 amp 10-15 claude 7-12 ");
  // Rows after now are not read.
  EXPECT_EQ(listed(blocks(5, false, utc(9))), "claude 7-12 codex 5-10 ");
}

TEST_F(UsageBlocksTest, PlanLimitsFromTheStoredCodexLimits) {
  const std::int64_t now = utc(12);
  const std::int64_t seconds = now / 1000;
  struct Case {
    std::string stored;
    std::string limits;
  };
  const Case cases[] = {
      {"", "[]"},
      {"{}", "[]"},
      {"not json", "[]"},
      {"[1]", "[]"},
      {R"({"primary": {"used_percent": true}, "secondary": {"used_percent": "5"}})", "[]"},
      {R"({"observed_at": 5, "plan_type": "plus", "credits": {"balance": 3}, "primary": {"used_percent": 12.5, )"
       R"("window_minutes": 300, "resets_at": )" +
           std::to_string(seconds + 600) + "}}",
       R"([{"provider": "codex", "observed_at": 5, "plan_type": "plus", "windows": [{"name": "primary", )"
       R"("window_minutes": 300, "used_percent": 12.5, "resets_at": )" +
           std::to_string(now + 600000) +
           R"(, "resets_in_minutes": 10, "reset_since_observed": false}], "credits": {"balance": 3}}])"},
      // Milliseconds, a real number of seconds, a delay after the observation, and a past reset.
      {R"({"credits": 7, "secondary": {"used_percent": 40, "resets_at": )" + std::to_string(now + 90000) +
           R"(}, "primary": {"used_percent": 80, "resets_at": )" + std::to_string(seconds - 1) + ".5}}",
       R"([{"provider": "codex", "observed_at": null, "plan_type": null, "windows": [{"name": "primary", )"
       R"("window_minutes": null, "used_percent": 0, "resets_at": )" +
           std::to_string(now - 500) +
           R"(, "resets_in_minutes": null, "reset_since_observed": true}, {"name": "secondary", "window_minutes": )"
           R"(null, "used_percent": 40, "resets_at": )" +
           std::to_string(now + 90000) +
           R"(, "resets_in_minutes": 1, "reset_since_observed": false}], "credits": null}])"},
      {R"({"observed_at": )" + std::to_string(now - 1000) +
           R"(, "primary": {"used_percent": 1, "resets_in_seconds": 61.9999}, "secondary": {"used_percent": 2}})",
       R"([{"provider": "codex", "observed_at": )" + std::to_string(now - 1000) +
           R"(, "plan_type": null, "windows": [{"name": "primary", "window_minutes": null, "used_percent": 1, )"
           R"("resets_at": )" +
           std::to_string(now + 60999) +
           R"(, "resets_in_minutes": 1, "reset_since_observed": false}, {"name": "secondary", "window_minutes": )"
           R"(null, "used_percent": 2, "resets_at": null, "resets_in_minutes": null, "reset_since_observed": false}], )"
           R"("credits": null}])"},
  };
  for (const Case& c : cases) {
    db.execute("DELETE FROM settings WHERE key = 'codex_rate_limits'");
    if (!c.stored.empty()) Store::setSetting(db, "codex_rate_limits", c.stored);
    EXPECT_EQ(Blocks::planLimits(db, now).pythonText(std::nullopt), c.limits) << c.stored;
  }
}

TEST_F(UsageBlocksTest, OperationChecksHoursAndUsesTheReportClock) {
  use("u1", utc(10), "codex", 3, 4, "m");
  const std::string hours = "Hours must be between 1 and 8784";
  EXPECT_EQ(refusal("usage_blocks", JSON::parse(R"({"hours": 0, "active": "x"})")), hours);
  EXPECT_EQ(refusal("usage_blocks", JSON::parse(R"({"hours": 8785})")), hours);
  EXPECT_EQ(refusal("usage_blocks", JSON::parse(R"({"hours": "many"})")), "hours must be an integer");
  EXPECT_EQ(refusal("usage_blocks", JSON::parse(R"({"active": "x"})")), "active must be true or false");

  test::ScopedVariable clock("PENDREL_NOW", std::to_string(utc(11)));
  const JSON expected = Blocks::usageBlocks(db, 24, false, utc(11));
  EXPECT_EQ(call("usage_blocks"), expected);
  EXPECT_EQ(listed(call("usage_blocks", JSON::parse(R"({"hours": "1", "active": true})"))), "codex 10-15 ");
  EXPECT_EQ(call("usage_blocks", JSON::parse(R"({"hours": 8784})"))["blocks"], expected["blocks"]);
  EXPECT_EQ(command({"blocks"}), expected.pythonText(2) + "\n");
  EXPECT_EQ(tool("usage_windows", R"({"hours": 2, "active_only": true})"), Blocks::usageBlocks(db, 2, true, utc(11)));
  EXPECT_EQ(test::errorMessage([&] {
              command({"blocks", "--hours", "8785"});
            }),
            "pendrel: Hours must be between 1 and 8784");
  EXPECT_EQ(program({"blocks", "--hours", "3", "--active"}, utc(11)),
            Blocks::usageBlocks(db, 3, true, utc(11)).pythonText(2) + "\n");
  EXPECT_EQ(program({"blocks", "--hours", "0"}, utc(11)), "1: pendrel: Hours must be between 1 and 8784\n");
}

TEST_F(UsageBlocksTest, MalformedReportClocksFallBackToTheRealClock) {
  use("u1", Values::nowMillis() - hour, "codex", 3, 4, "m");
  for (const char* text : {"+123", "", "12a", " 12", "12345678901234567890", "+"}) {
    test::ScopedVariable clock("PENDREL_NOW", text);
    const std::int64_t before = Values::nowMillis();
    const std::int64_t now = *call("usage_blocks")["now"].intValue();
    if (std::string_view(text) == "+123") {
      EXPECT_EQ(now, 123);
    } else {
      EXPECT_GE(now, before) << text;
      EXPECT_LE(now, Values::nowMillis()) << text;
    }
  }
}

}  // namespace
}  // namespace pendrel
