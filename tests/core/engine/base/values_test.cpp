// Values: paths, zones, instants from JSON and ISO text, amounts, durations, decimals and their texts.
#include "core/engine/base/values.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <vector>

#include "core/engine/base/error.h"
#include "core/engine/base/json.h"
#include "tests/support/engine_errors.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

TimeZone berlin() { return Values::zone("Europe/Berlin"); }

using test::TempFolder;

std::string accountHome() { return getpwuid(geteuid())->pw_dir; }

// A text and the number it reads as, or nothing when reading must fail.
struct NumberCase {
  std::string_view text;
  std::optional<std::int64_t> value;
};

void checkNumberReader(const std::vector<NumberCase>& cases, std::int64_t (*read)(std::string_view),
                       std::string_view message) {
  for (const auto& c : cases) {
    if (c.value) {
      EXPECT_EQ(read(c.text), *c.value) << c.text;
    } else {
      EXPECT_EQ(test::errorMessage([&] { read(c.text); }), message) << c.text;
    }
  }
}

TEST(ValuesTest, RequiredStripsAndRefusesBlankText) {
  EXPECT_EQ(Values::required(std::string("  Acme  "), "Name"), "Acme");
  EXPECT_EQ(Values::required(std::string("\xe2\x80\x83" "a b\x1c"), "Name"), "a b");
  struct Case {
    std::optional<std::string> text;
    std::string_view name;
    std::string_view message;
  };
  const Case cases[] = {
      {std::nullopt, "Project", "Project must be a nonempty string"},
      {"", "Name", "Name must be a nonempty string"},
      {" \t\n", "Keyword", "Keyword must be a nonempty string"},
      {"\x1f\xe2\x80\xa8", "Name", "Name must be a nonempty string"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test::errorMessage([&] { Values::required(c.text, c.name); }), c.message) << c.name;
  }
  EXPECT_EQ(test::errorMessage([] { Values::folderPath(std::string("  ")); }), "Folder must be a nonempty string");
  EXPECT_EQ(test::errorMessage([] { Values::folderPath(std::nullopt); }), "Folder must be a nonempty string");
}

TEST(ValuesTest, ResolvesPathsLexically) {
  test::ScopedVariable home("HOME", "/home/someone");
  struct Case {
    std::string_view path, base, resolved;
  };
  const Case cases[] = {
      {"~", "/x", "/home/someone"},
      {"~/notes/a.txt", "/x", "/home/someone/notes/a.txt"},
      {"~other/a", "/x", "/x/~other/a"},
      {"a/../b", "/x", "/x/b"},
      {"/..", "/x", "/"},
      {"/../../a", "/x", "/a"},
      {"/a/./b//c/", "/x", "/a/b/c"},
      {"", "/x", "/x"},
      {".", "/", "/"},
      {"../..", "/x/y", "/"},
      {"/does-not-exist/../still-not", "/x", "/still-not"},
  };
  for (const auto& c : cases) EXPECT_EQ(Values::resolvedPath(c.path, c.base), c.resolved) << c.path;
}

TEST(ValuesTest, TildeFallsBackToTheAccountHome) {
  test::ScopedVariable home("HOME", "");
  EXPECT_EQ(Values::resolvedPath("~/x", "/"), Values::resolvedPath(accountHome() + "/x", "/"));
}

TEST(ValuesTest, ResolvesSymbolicLinksComponentByComponent) {
  TempFolder folder;
  const std::string& root = folder.path();
  std::filesystem::create_directories(folder / "real/inner");
  std::filesystem::create_directory_symlink("real", folder / "relative");     // relative target
  std::filesystem::create_directory_symlink(folder / "real", folder / "absolute");
  std::filesystem::create_directory_symlink("../../real", folder / "real/inner/up");  // against the link's folder
  std::filesystem::create_symlink("second", folder / "first");                 // a cycle
  std::filesystem::create_symlink("first", folder / "second");
  std::filesystem::create_symlink("relative/inner", folder / "chain");
  std::filesystem::create_symlink("missing/target", folder / "dangling");
  std::filesystem::create_symlink("bad\xff" "name", folder / "undecodable");
  struct Case {
    std::string path, resolved;
  };
  const Case cases[] = {
      {"relative/inner/file", root + "/real/inner/file"},
      {"absolute/inner", root + "/real/inner"},
      {"real/inner/up/inner", root + "/real/inner"},
      {"relative/..", root},
      {"chain/x", root + "/real/inner/x"},
      {"dangling/x", root + "/missing/target/x"},
      {"undecodable", root + "/bad\xef\xbf\xbdname"},
      {"not/there", root + "/not/there"},
  };
  for (const auto& c : cases) EXPECT_EQ(Values::resolvedPath(c.path, root), c.resolved) << c.path;
  // A cycle ends where it closes instead of looping.
  EXPECT_EQ(Values::resolvedPath("first/x", root), root + "/first/x");
  EXPECT_EQ(Values::folderPath(" " + root + "/relative "), root + "/real");
}

TEST(ValuesTest, LongPathsResolveAndGivenPathsAreBounded) {
  TempFolder folder;
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "d/";
  EXPECT_EQ(Values::resolvedPath(many + "../x", folder.path()), folder.path() + "/" + many.substr(0, 39997) + "/x");

  std::string most;
  for (std::size_t i = 1; i < Values::pathComponentLimit; ++i) most += "/d";
  EXPECT_EQ(Values::givenPath(most + "//d/"), most + "/d");
  EXPECT_EQ(test::errorMessage([&] { Values::givenPath(most + "/d/e"); }), "Use a path of at most 4,096 components");
  EXPECT_EQ(test::errorMessage([&] { Values::folderPath(most + "/d/e"); }), "Use a path of at most 4,096 components");
}

TEST(ValuesTest, RelativePathsResolveAgainstTheCurrentDirectory) {
  TempFolder folder;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  EXPECT_EQ(Values::resolvedPath("ledger.sqlite3"), folder / "ledger.sqlite3");
  EXPECT_EQ(Values::databasePath({{"PENDREL_DB", "sub/l.db"}}), folder / "sub/l.db");
  std::filesystem::current_path(previous);
}

TEST(ValuesTest, DatabasePathComesFromTheEnvironmentOrTheAccountHome) {
  // HOME never moves the default ledger: the password database decides.
  test::ScopedVariable home("HOME", "/nonexistent-home");
  const std::string fallback = Values::resolvedPath(accountHome() + "/.local/share/pendrel/ledger.sqlite3", "/");
  EXPECT_EQ(Values::databasePath({{"PENDREL_DB", "/srv/ledgers/main.sqlite3"}}), "/srv/ledgers/main.sqlite3");
  EXPECT_EQ(Values::databasePath({{"PENDREL_DB", ""}}), fallback);
  EXPECT_EQ(Values::databasePath({}), fallback);
  test::ScopedVariable variable("PENDREL_DB", "/from/process/env.sqlite3");
  EXPECT_EQ(Values::databasePath(), "/from/process/env.sqlite3");
}

TEST(ValuesTest, ZonesAreLookedUpByIdentifier) {
  EXPECT_EQ(Values::zone("UTC").identifier(), "UTC");
  EXPECT_EQ(Values::zone("America/Santiago").identifier(), "America/Santiago");
  for (std::string_view name : {"Mars/Olympus", "", "Europe/Berlin\n"}) {
    EXPECT_EQ(test::errorMessage([&] { Values::zone(name); }), "Unknown time zone: " + std::string(name));
  }
}

TEST(ValuesTest, ParseAtReadsIsoTexts) {
  const TimeZone utc = TimeZone::utc();
  struct Case {
    std::string_view text;
    TimeZone zone;
    std::optional<std::int64_t> millis;
  };
  // Expected instants from Python's datetime and zoneinfo.
  const Case cases[] = {
      {"2024-03-05", utc, 1709596800000},
      {"2024-03-05", berlin(), 1709593200000},
      {"2024-03-05 10:30", berlin(), 1709631000000},
      {"2024-03-05T10:30", berlin(), 1709631000000},
      {"2024-03-05T10", berlin(), 1709629200000},
      {"2024-03-05T10:00:00+01:00", utc, 1709629200000},
      {"2024-03-05T10:00:00+01:00", berlin(), 1709629200000},  // an offset overrides the zone
      {"2024-03-05T10:00:00-05:30:15", utc, 1709652615000},
      {"2024-03-05T10:00:00+01:00:99", utc, 1709629101000},  // offset seconds as written
      {"2024-03-05T10:00Z", berlin(), 1709632800000},
      {"2024-03-05T10:00:00.123456Z", utc, 1709632800123},
      {"2024-03-05T10:00:00.250Z", utc, 1709632800250},
      {"1970-01-01T00:00:01.001Z", utc, 1000},  // double arithmetic truncates
      {"2023-11-14T22:13:20.123Z", utc, 1700000000123},
      {"2024-06-01", Values::zone("Asia/Kolkata"), 1717180200000},
      {"2024-03-31T02:30", berlin(), 1711846800000},  // skipped: the change itself
      {"2024-10-27T02:30", berlin(), 1729989000000},  // repeated: the earlier instant
      {"2024-03-05\n", utc, 1709596800000},
      {"2024-03-05\r\n", utc, 1709596800000},
      {"0001-01-01T00:00:00Z", utc, -62135596800000},
      {"9999-12-31T23:59:59.999Z", utc, 253402300799999},
      {"2024-02-29", utc, 1709164800000},
      // Absent:
      {"0001-01-01T00:00:00+00:01", utc, std::nullopt},
      {"9999-12-31T23:59:59-00:01", utc, std::nullopt},
      {"0000-01-01", utc, std::nullopt},
      {"2024-02-30", utc, std::nullopt},
      {"2023-02-29", utc, std::nullopt},
      {"2024-13-01", utc, std::nullopt},
      {"2024-00-01", utc, std::nullopt},
      {"2024-03-00", utc, std::nullopt},
      {"2024-03-05T24:00", utc, std::nullopt},
      {"2024-03-05T10:60", utc, std::nullopt},
      {"2024-03-05T10:00:60", utc, std::nullopt},
      {"2024-03-05T10:00+24:00", utc, std::nullopt},
      {"2024-03-05T10:00+01:60", utc, std::nullopt},
      {"2024-03-05T10:00:00.1", utc, std::nullopt},
      {"2024-03-05T10:00:00.1234", utc, std::nullopt},
      {"2024-03-05Z", utc, std::nullopt},
      {"2024-3-05", utc, std::nullopt},
      {" 2024-03-05", utc, std::nullopt},
      {"2024-03-05\n\n", utc, std::nullopt},
      {"2024-03-05T", utc, std::nullopt},
      {"2024-03-05t10:00", utc, std::nullopt},
      {"\xef\xbc\x92\xef\xbc\x90\xef\xbc\x92\xef\xbc\x94-03-05", utc, std::nullopt},
      {"1700000000", utc, std::nullopt},
      {"", utc, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Values::parseAt(c.text, c.zone), c.millis) << c.text;
  EXPECT_EQ(Values::parseAt(std::string("2024-03-05"), utc), 1709596800000);
}

TEST(ValuesTest, ParseAtReadsJSONSecondsAndTexts) {
  struct Case {
    JSON value;
    std::optional<std::int64_t> millis;
  };
  const Case cases[] = {
      {JSON(1700000000), 1700000000000},
      {JSON(0), 0},
      {JSON(1.5), 1500},
      {JSON(-1.5), -1500},
      {JSON(1700000000.0019), 1700000000001},
      {JSON(253402300799), 253402300799000},
      {JSON(253402300800), std::nullopt},
      {JSON(-62135596800), -62135596800000},
      {JSON(-62135596801), std::nullopt},
      {JSON(std::numeric_limits<std::int64_t>::max()), std::nullopt},
      {JSON(std::numeric_limits<std::int64_t>::min()), std::nullopt},
      {JSON(253402300799.9999), std::nullopt},
      {JSON(std::nan("")), std::nullopt},
      {JSON(HUGE_VAL), std::nullopt},
      {JSON("2024-03-05"), 1709593200000},  // the zone applies to texts
      {JSON("1700000000"), std::nullopt},
      {JSON(true), std::nullopt},
      {JSON(), std::nullopt},
      {JSON::array({JSON(1)}), std::nullopt},
      {JSON::object(), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Values::parseAt(c.value, berlin()), c.millis) << c.value.pythonText(std::nullopt);
  }
  EXPECT_EQ(Values::parseAt(JSON("2024-03-05")), 1709596800000);  // UTC by default
}

TEST(ValuesTest, NowIsTheSystemClockInMilliseconds) {
  using std::chrono::milliseconds;
  using std::chrono::system_clock;
  const auto before = std::chrono::floor<milliseconds>(system_clock::now().time_since_epoch()).count();
  const auto now = Values::nowMillis();
  const auto after = std::chrono::floor<milliseconds>(system_clock::now().time_since_epoch()).count();
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

TEST(ValuesTest, DecimalTextIgnoresUnderscoresAndNeedsAPlainNumber) {
  struct Case {
    std::string_view text;
    std::optional<std::string_view> description;
  };
  const Case cases[] = {
      {" 1_000.50 ", "1000.50"},
      {"1__0", "10"},  // every underscore goes, unlike the exact-decimal reader's own rule
      {"_1_", "1"},
      {"1e3", "1E+3"},
      {"+.5", "0.5"},
      {"5.", "5"},
      {"-0", "-0"},
      {"1.5E-3", "0.0015"},
      {"1,5", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"_", std::nullopt},
      {".", std::nullopt},
      {"1e", std::nullopt},
      {"1 0", std::nullopt},
      {"Infinity", std::nullopt},
      {"\xd9\xa1", std::nullopt},  // Arabic-Indic digit one
      {"1e5000", std::nullopt},    // beyond the exponent bound
  };
  for (const auto& c : cases) {
    auto value = Values::decimal(c.text);
    ASSERT_EQ(value.has_value(), c.description.has_value()) << c.text;
    if (value) {
      EXPECT_EQ(value->description(), *c.description) << c.text;
    }
  }
}

TEST(ValuesTest, CentsOfNonnegativeAmountsWithTwoDecimals) {
  checkNumberReader({
      {"0", 0},
      {"-0", 0},
      {"12.5", 1250},
      {"12.50", 1250},
      {"1.2e1", 1200},
      {"12.340", 1234},
      {" 7 ", 700},
      {"+3", 300},
      {".5", 50},
      {"5.", 500},
      {"1_000.50", 100050},
      {"1__0", 1000},
      {"10000000000", 1000000000000},
      {"1E+10", 1000000000000},
      {"10000000000.01", std::nullopt},
      {"12.345", std::nullopt},
      {"1e-3", std::nullopt},
      {"-1", std::nullopt},
      {"-0.01", std::nullopt},
      {"abc", std::nullopt},
      {"1,5", std::nullopt},
      {"", std::nullopt},
      {"0x10", std::nullopt},
      {"1e4097", std::nullopt},
      {"1e999999999999999999999", std::nullopt},
  }, Values::cents, "Enter a nonnegative amount with at most two decimal places");
}

TEST(ValuesTest, DurationsInMinutesBecomeMilliseconds) {
  checkNumberReader({
      {"90", 5400000},
      {"0.5", 30000},
      {"1440", 86400000},
      {" 1_0 ", 600000},
      {"0.00001", 1},           // 0.6 ms rounds up
      {"0.0000083335", 1},      // 0.50001 ms
      {"0.00000833325", std::nullopt},  // 0.499995 ms rounds to nothing
      {"0.000001", std::nullopt},
      {"1440.01", std::nullopt},
      {"0", std::nullopt},
      {"-5", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
  }, Values::durationMillis, "Time must be between one millisecond and 24 hours");
}

TEST(ValuesTest, MoneyHoursAndFixedTexts) {
  struct Money {
    std::int64_t cents;
    std::string_view text;
  };
  const Money money[] = {{1234, "12.34"}, {5, "0.05"}, {-5, "-0.05"}, {0, "0.00"}, {-1234, "-12.34"}};
  for (const auto& m : money) EXPECT_EQ(Values::money(m.cents), m.text) << m.cents;

  struct Hours {
    std::int64_t millis;
    std::string_view text;
  };
  const Hours hours[] = {{1800000, "0.5000"}, {1000, "0.0003"}, {180, "0.0000"}, {540, "0.0002"}};
  for (const auto& h : hours) EXPECT_EQ(Values::hours(h.millis), h.text) << h.millis;

  struct Fixed {
    std::string_view value;
    int places;
    std::string_view text;
  };
  const Fixed fixed[] = {{"0.5", 4, "0.5000"}, {"2.675", 2, "2.68"}, {"-0.001", 2, "-0.00"}, {"1E+3", 1, "1000.0"}};
  for (const auto& f : fixed) EXPECT_EQ(Values::fixed(*Values::decimal(f.value), f.places), f.text) << f.value;
}

}  // namespace
}  // namespace pendrel

namespace pendrel {
namespace {

TEST(ReportClockTest, FixedByAWholeIntegerOnly) {
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {"1700000000123", 1700000000123},
      {"+42", 42},
      {"-42", -42},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", std::nullopt},
      {"12345678901234567890", std::nullopt},
      {"00000000000000000042", 42},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {"12a", std::nullopt},
      {" 12", std::nullopt},
  };
  for (const auto& [text, fixed] : cases) {
    test::ScopedVariable now("PENDREL_NOW", text);
    if (fixed) {
      EXPECT_EQ(ReportOperations::now(), *fixed) << text;
    } else {
      const std::int64_t before = Values::nowMillis();
      const std::int64_t clock = ReportOperations::now();
      EXPECT_GE(clock, before) << text;
      EXPECT_LE(clock, Values::nowMillis()) << text;
    }
  }
}

}  // namespace
}  // namespace pendrel
