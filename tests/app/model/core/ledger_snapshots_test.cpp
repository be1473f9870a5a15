// The snapshot cache over real files: shared builds, ownership, the slot-file checks and the file format.
#include "app/model/core/ledger_snapshots.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/model/core/ledger.h"
#include "core/platform/files.h"
#include "core/platform/sha256.h"
#include "tests/app/model/core/snapshot_cache_support.h"
#include "tests/core/billing/billing_ledger.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using Outcome = LedgerSnapshots::Outcome;

const Period week(Period::Kind::week);

std::string contents(const std::string& path) { return readRegularFile(path).value_or("<missing>"); }

unsigned mode(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

// The number a fake build put into its snapshot.
int buildNumber(const Outcome& outcome) { return static_cast<int>(outcome.get()->unassignedFocusMillis); }

class SnapshotCache : public ::testing::Test {
 protected:
  test::TempFolder folder;
  std::string ledger = folder.write("ledger.sqlite3", "a ledger");
  std::string root = folder / "cache";
  test::FakeSnapshotCommand command;
  test::BuildThreads threads;
  LedgerSnapshots snapshots = make();

  LedgerSnapshots make() { return LedgerSnapshots(ledger, root, command.runner(), threads.launch()); }
  std::string slotFile(const std::string& slot = "This week") { return *snapshots.directory() + "/" + slot + ".json"; }
  // Changes the ledger's size and modification time, not its identity.
  void edit() { std::ofstream(ledger, std::ios::app) << " edited"; }
};

TEST_F(SnapshotCache, TwoCallersOfOneWeekShareOneBuildAndOneWrite) {
  command.hold();
  const auto request = snapshots.request(week, "UTC");
  auto first = test::rebuilt(snapshots, request);
  command.waitForCalls(1);
  auto second = test::rebuilt(snapshots, snapshots.request(week, "UTC"));
  command.release(1);
  const Outcome a = first.get();
  const Outcome b = second.get();
  EXPECT_EQ(command.calls(), 1);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(command.lastArguments(), (std::vector<std::string>{"--db", ledger, "snapshot", "--with-human-time",
                                                               "--start", request.range.start, "--end",
                                                               request.range.endExclusive}));

  // Stored once, in the private folder named for the ledger, and found by the next instance.
  EXPECT_EQ(*snapshots.directory(), root + "/com.velmorrow.pendrel/Snapshots-v1/" + SHA256::hex(ledger));
  EXPECT_EQ(mode(*snapshots.directory()), 0700u);
  EXPECT_EQ(mode(slotFile()), 0600u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(*snapshots.directory()), {}), 1);
  const JSON file = JSON::parse(contents(slotFile()));
  EXPECT_EQ(file["data"].stringValue(), command.document(command.lastArguments(), 1));
  LedgerSnapshots later = make();
  const auto found = later.cached(later.request(week, "UTC"));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->snapshot->unassignedFocusMillis, 1);
  EXPECT_EQ(found->version, *request.version);
  EXPECT_EQ(found->createdAt, file["createdAt"].intValue());
}

TEST_F(SnapshotCache, JoiningNeedsTheSameDaysAYoungEnoughBuildAndAfterAnEditTheSameLedger) {
  struct Case {
    const char* name;
    Period period;
    bool edited;
    bool afterEdit;
    bool laterThanStart;
    int builds;
  };
  const Case cases[] = {
      {"same week", week, false, false, false, 1},
      {"after an edit, same ledger state", week, false, true, false, 1},
      {"changed ledger, no edit of ours", week, true, false, false, 1},
      {"after an edit, changed ledger", week, true, true, false, 2},
      {"refreshed after the build began", week, false, false, true, 2},
      {"another custom range", Period::custom({2025, 3, 1}, {2025, 3, 9}), false, false, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder own;
    test::FakeSnapshotCommand counted;
    std::string path = own.write("ledger.sqlite3", "a ledger");
    {
      test::BuildThreads builds;
      LedgerSnapshots cache(path, own / "cache", counted.runner(), builds.launch());
      counted.hold();
      const Period first = c.period.kind == Period::Kind::custom ? Period::custom({2025, 3, 1}, {2025, 3, 2}) : week;
      auto running = test::rebuilt(cache, cache.request(first, "UTC"));
      counted.waitForCalls(1);
      if (c.edited) std::ofstream(path, std::ios::app) << " edited";
      const std::int64_t earliest = c.laterThanStart ? Values::nowMillis() + 1 : std::numeric_limits<std::int64_t>::min();
      auto asked = test::rebuilt(cache, cache.request(c.period, "UTC"), c.afterEdit, earliest);
      if (c.builds == 2) counted.waitForCalls(2);
      counted.release(1);
      counted.release(2);
      EXPECT_EQ(buildNumber(running.get()), 1);
      EXPECT_EQ(buildNumber(asked.get()), c.builds);
    }
    EXPECT_EQ(counted.calls(), c.builds);
  }
}

TEST_F(SnapshotCache, AReplacedBuildAnswersItsCallerButNeitherStoresNorFreesTheSlot) {
  command.hold();
  auto older = test::rebuilt(snapshots, snapshots.request(week, "UTC"));
  command.waitForCalls(1);
  edit();
  const auto newRequest = snapshots.request(week, "UTC");
  auto newer = test::rebuilt(snapshots, newRequest, true);
  command.waitForCalls(2);
  command.release(1);
  EXPECT_EQ(buildNumber(older.get()), 1);
  EXPECT_FALSE(snapshots.cached(newRequest));
  EXPECT_FALSE(std::filesystem::exists(slotFile()));

  // The slot still belongs to the newer build: a plain caller joins it.
  auto joined = test::rebuilt(snapshots, newRequest);
  command.release(2);
  EXPECT_EQ(buildNumber(newer.get()), 2);
  EXPECT_EQ(buildNumber(joined.get()), 2);
  EXPECT_EQ(command.calls(), 2);
  const auto found = snapshots.cached(newRequest);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->snapshot->unassignedFocusMillis, 2);
  EXPECT_EQ(found->version, *newRequest.version);
}

TEST_F(SnapshotCache, FailedBuildsReachEveryCallerAndKeepThePreviousSnapshot) {
  const auto request = snapshots.request(week, "UTC");
  test::rebuilt(snapshots, request).get();
  const std::string stored = contents(slotFile());

  const std::pair<const char*, std::function<std::optional<std::string>()>> failures[] = {
      {"Quillfen couldn\u2019t build this snapshot.", [] { return std::nullopt; }},
      {"Unknown time zone: Mars/Base", []() -> std::optional<std::string> {
         throw Ledger::CommandError("Unknown time zone: Mars/Base");
       }},
  };
  for (const auto& [message, failure] : failures) {
    SCOPED_TRACE(message);
    command.answer([&](int, const std::vector<std::string>&) { return failure(); });
    command.hold();
    const int before = command.calls();
    auto first = test::rebuilt(snapshots, request);
    command.waitForCalls(before + 1);
    auto second = test::rebuilt(snapshots, request);
    command.release(before + 1);
    for (auto* outcome : {&first, &second}) {
      try {
        outcome->get().get();
        ADD_FAILURE() << "no error";
      } catch (const Ledger::CommandError& error) {
        EXPECT_EQ(error.message(), message);
      }
    }
    EXPECT_EQ(contents(slotFile()), stored);
    EXPECT_EQ(snapshots.cached(request)->snapshot->unassignedFocusMillis, 1);
  }
  // The slot is free again: the next caller builds.
  command.answer(nullptr);
  const int next = command.calls() + 1;
  command.release(next);
  EXPECT_EQ(buildNumber(test::rebuilt(snapshots, request).get()), next);
}

TEST_F(SnapshotCache, AMissingLedgerIsBuiltButNeverStored) {
  std::filesystem::remove(ledger);
  const auto request = snapshots.request(week, "UTC");
  EXPECT_FALSE(request.version);
  EXPECT_FALSE(snapshots.cached(request));
  EXPECT_EQ(buildNumber(test::rebuilt(snapshots, request).get()), 1);
  EXPECT_FALSE(snapshots.cached(request));
  EXPECT_FALSE(std::filesystem::exists(root));
}

TEST_F(SnapshotCache, SlotFilesThatFailACheckGiveNothingAndStayAsTheyAre) {
  const auto request = snapshots.request(week, "UTC");
  test::rebuilt(snapshots, request).get();
  const std::string good = contents(slotFile());
  const JSON parsed = JSON::parse(good);
  const auto edited = [&](const std::string& path, JSON value) {
    JSON file = parsed;
    test::at(file, path) = std::move(value);
    return file.pythonText();
  };
  const auto data = [&](const std::string& path, JSON value) {
    JSON document = JSON::parse(*parsed["data"].stringValue());
    test::at(document, path) = std::move(value);
    return edited("data", document.pythonText());
  };
  const std::pair<const char*, std::string> cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"not JSON", "bplist00\x01\x02"},
      {"no version", [&] {
         JSON file = parsed;
         std::erase_if(*file.mutablePairs(), [](const JSON::Pair& pair) { return pair.first == "version"; });
         return file.pythonText();
       }()},
      {"a stamp as text", edited("version.database.size", "12")},
      {"another inode", edited("version.database.inode", *parsed["version"]["database"]["inode"].intValue() + 1)},
      {"another device", edited("version.database.device", *parsed["version"]["database"]["device"].intValue() + 1)},
      {"data that is no snapshot", edited("data", "{}")},
      {"another database", data("database", "/home/ann/other.sqlite3")},
      {"other days", data("start", "2020-01-06")},
      {"another zone", data("timezone", "Europe/Berlin")},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    folder.write(std::filesystem::relative(slotFile(), folder.path()).string(), text, 0600);
    LedgerSnapshots fresh = make();
    EXPECT_FALSE(fresh.cached(fresh.request(week, "UTC")));
    EXPECT_EQ(contents(slotFile()), text);
  }
  // The same file, intact, loads; a changed size or time alone does not stop it.
  folder.write(std::filesystem::relative(slotFile(), folder.path()).string(), good, 0600);
  edit();
  LedgerSnapshots fresh = make();
  const auto found = fresh.cached(fresh.request(week, "UTC"));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->version, *request.version);
}

TEST_F(SnapshotCache, ALedgerReplacedByACopyIsAnotherLedger) {
  const auto request = snapshots.request(week, "UTC");
  test::rebuilt(snapshots, request).get();
  ASSERT_TRUE(snapshots.cached(request));
  const std::string copy = folder / "copy.sqlite3";
  std::filesystem::copy_file(ledger, copy);
  std::filesystem::rename(copy, ledger);
  const auto after = snapshots.request(week, "UTC");
  EXPECT_FALSE(after.version->isSameLedger(*request.version));
  EXPECT_FALSE(snapshots.cached(after));
}

TEST_F(SnapshotCache, StoringLeavesOtherLedgersFoldersAlone) {
  const std::string other = LedgerSnapshots::ledgerFolder(root, folder / "other.sqlite3");
  folder.write(std::filesystem::relative(other + "/This week.json", folder.path()).string(), "theirs", 0644);
  ::chmod(other.c_str(), 0755);
  test::rebuilt(snapshots, snapshots.request(week, "UTC")).get();
  EXPECT_EQ(contents(other + "/This week.json"), "theirs");
  EXPECT_EQ(mode(other), 0755u);
  EXPECT_EQ(mode(other + "/This week.json"), 0644u);
}

TEST(SnapshotCacheRecords, MadeTodayCountsDaysInTheSnapshotsZone) {
  struct Case {
    const char* zone;
    const char* createdAt;
    const char* now;
    bool today;
  };
  const Case cases[] = {
      // 23:30 and 00:30 in Berlin: one UTC day, two Berlin days.
      {"Europe/Berlin", "2025-03-01T22:30:00Z", "2025-03-01T23:30:00Z", false},
      // 00:30 and 23:00 of 2 March in Berlin: two UTC days, one Berlin day.
      {"Europe/Berlin", "2025-03-01T23:30:00Z", "2025-03-02T22:00:00Z", true},
      {"UTC", "2025-03-01T23:30:00Z", "2025-03-02T00:00:00Z", false},
      {"America/New_York", "2025-03-02T04:59:59Z", "2025-03-01T05:00:00Z", true},
      {"Mars/Base", "2025-03-01T10:00:00Z", "2025-03-01T10:00:00Z", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.createdAt + " " + c.now);
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->timezone = c.zone;
    const LedgerSnapshots::Cached cached{snapshot, *Values::parseAt(c.createdAt, TimeZone::utc()), {}};
    EXPECT_EQ(cached.madeToday(*Values::parseAt(c.now, TimeZone::utc())), c.today);
  }
}

TEST(SnapshotCacheRecords, SlotFilesReadBackEveryStampExactly) {
  const LedgerSnapshots::FileVersion big{~0ull, 1ull << 63, 7, -1};
  const LedgerSnapshots::File files[] = {
      {1735689600123, {{66306, 1234567, 8192, 1735689600123456789}, std::nullopt}, "{\"start\": \"\u00e9\"}\n"},
      {-5, {big, big}, ""},
  };
  for (const auto& file : files) {
    const auto read = LedgerSnapshots::File::parse(file.text());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->createdAt, file.createdAt);
    EXPECT_EQ(read->version, file.version);
    EXPECT_EQ(read->data, file.data);
  }
  EXPECT_EQ(JSON::parse(files[0].text())["version"].pairs()->size(), 1u);
}

// The real snapshot command over a seeded ledger, stored and found again by the next instance.
class SnapshotCacheOverALedger : public test::BillingLedger {};

TEST_F(SnapshotCacheOverALedger, BuildsStoresAndLoadsTheCommandsSnapshot) {
  ledger("EUR", "Europe/Berlin");
  project("Website", "Acme");
  human("Website", at("2025-03-05T09:00"), 5400000);
  runtime("Website", "s-1", at("2025-03-07T10:00"), 1800000);
  const Period march = Period::custom({2025, 3, 1}, {2025, 3, 31});
  const auto runner = [](const std::vector<std::string>& arguments) -> std::optional<std::string> {
    return Ledger::runCommand(arguments, std::nullopt, std::nullopt);
  };
  test::BuildThreads threads;
  LedgerSnapshots snapshots(path, folder / "cache", runner, threads.launch());
  // The ledger's own zone wins over the caller's.
  const auto request = snapshots.request(march, "UTC");
  EXPECT_EQ(request.range, (LedgerRange{"2025-03-01", "2025-04-01", "Europe/Berlin"}));
  const auto built = test::rebuilt(snapshots, request).get().get();
  EXPECT_EQ(built->database, path);
  EXPECT_EQ(built->dailyHumanMillis.at("2025-03-05"), 5400000.0);
  EXPECT_EQ(built->projects.at(0).name, "Website");

  LedgerSnapshots later(path, folder / "cache", runner, threads.launch());
  const auto found = later.cached(later.request(march, "UTC"));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->snapshot->activity.size(), built->activity.size());
  EXPECT_EQ(found->snapshot->dailyHumanMillis, built->dailyHumanMillis);
  EXPECT_TRUE(found->madeToday());
}

// A ledger locked by a writer: the caller's zone is used, and the build,
// whose snapshot names the ledger's zone, is returned but not stored.
TEST_F(SnapshotCacheOverALedger, ALockedLedgerFallsBackToTheCallersZone) {
  ledger("EUR", "Europe/Berlin");
  test::FakeSnapshotCommand command("Europe/Berlin");
  test::BuildThreads threads;
  LedgerSnapshots snapshots(path, folder / "cache", command.runner(), threads.launch());
  LedgerSnapshots::Request request;
  {
    Database writer(path);
    writer.query("BEGIN EXCLUSIVE");
    request = snapshots.request(week, "America/New_York");
    writer.query("ROLLBACK");
  }
  EXPECT_EQ(request.range.timezone, "America/New_York");
  EXPECT_EQ(test::rebuilt(snapshots, request).get().get()->timezone, "Europe/Berlin");
  EXPECT_FALSE(snapshots.cached(request));
  EXPECT_FALSE(std::filesystem::exists(folder / "cache"));
}

}  // namespace
}  // namespace pendrel
