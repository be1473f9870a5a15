// Key lengths in bytes, the Toggl and GitHub outputs, the import notice and the warming key.
#include "app/model/core/service_connections.h"

#include <gtest/gtest.h>

#include "app/model/core/decoding.h"
#include "app/model/core/snapshot_warming.h"

namespace pendrel {
namespace {

std::string repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(ServiceConnections, KeysAreMeasuredInUtf8Bytes) {
  const struct {
    std::string key;
    bool fits;
  } table[] = {
      {"", true},
      {repeated("\u00e9", 256), true},                    // 256 characters, 512 bytes
      {repeated("\u00e9", 256) + "a", false},             // 257 characters, 513 bytes
      {repeated("\u20ac", 170) + "\u00e9", true},         // 171 characters, 512 bytes
      {repeated("\u20ac", 171), false},                   // 171 characters, 513 bytes
      {repeated("a", 513), false},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.key.size());
    EXPECT_EQ(ServiceConnections::fitsSecretInput(row.key), row.fits);
  }
}

TEST(ServiceConnections, TogglImportCountsAndItsNotice) {
  EXPECT_EQ(ServiceConnections::readImportedEntries(R"({"entries": 1, "skipped": 2})"), 1);
  EXPECT_EQ(ServiceConnections::importedEntriesNotice(1), "Imported 1 Toggl time entry");
  EXPECT_EQ(ServiceConnections::importedEntriesNotice(0), "Imported 0 Toggl time entries");
  EXPECT_EQ(ServiceConnections::importedEntriesNotice(12), "Imported 12 Toggl time entries");
  for (const char* output : {R"({"skipped": 2})", R"({"entries": "1"})", R"({"entries": 1.5})", "[]", "done"}) {
    SCOPED_TRACE(output);
    EXPECT_THROW(ServiceConnections::readImportedEntries(output), DecodingError);
  }
}

TEST(ServiceConnections, TogglProjectsKeepTheirOwnKeys) {
  const auto projects = ServiceConnections::readTogglProjects(
      R"([{"id": 7, "name": "Site", "archived": true, "workspace_id": 3, "workspaceId": 9}])");
  ASSERT_EQ(projects.size(), 1u);
  EXPECT_EQ(projects[0], (TogglProject{7, "Site", true, 3}));
  EXPECT_THROW(ServiceConnections::readTogglProjects(R"({"id": 7})"), DecodingError);
}

TEST(ServiceConnections, GitHubStatusIsOneOfFourStates) {
  const auto signedIn = ServiceConnections::readGitHubStatus(R"({"status": "connected", "login": "ada"})");
  EXPECT_EQ(signedIn.status, GitHubStatus::connected);
  EXPECT_EQ(signedIn.login, "ada");
  const auto missing = ServiceConnections::readGitHubStatus(R"({"status": "missing", "hint": "install gh"})");
  EXPECT_EQ(missing.status, GitHubStatus::missing);
  EXPECT_EQ(missing.login, std::nullopt);
  for (const char* output : {R"({"status": "Connected"})", R"({"login": "ada"})", R"({"status": "missing", "login": 3})",
                             "gh: not found"}) {
    SCOPED_TRACE(output);
    EXPECT_THROW(ServiceConnections::readGitHubStatus(output), DecodingError);
  }
}

TEST(SnapshotWarming, TheKeyChangesAtMidnightInTheZone) {
  // 2025-03-09 23:30 UTC is already 2025-03-10 in Berlin.
  const std::int64_t lateEvening = 1741563000000;
  const struct {
    const char* zone;
    std::int64_t now;
    std::optional<std::string> key;
  } table[] = {
      {"UTC", lateEvening, "UTC:2025-03-09"},
      {"Europe/Berlin", lateEvening, "Europe/Berlin:2025-03-10"},
      {"Europe/Berlin", lateEvening - 3600000, "Europe/Berlin:2025-03-09"},
      {"America/New_York", lateEvening, "America/New_York:2025-03-09"},
      {"Mars/Olympus", lateEvening, std::nullopt},
      {"", lateEvening, std::nullopt},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.zone);
    EXPECT_EQ(SnapshotWarming::key(row.zone, row.now), row.key);
  }
}

}  // namespace
}  // namespace pendrel
