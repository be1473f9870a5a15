// The snapshot cache's records and slot files: file stamps, the JSON slot format, loading and storing.
#include <sys/stat.h>

#include "app/model/core/ledger.h"
#include "app/model/core/ledger_snapshots.h"
#include "core/engine/base/json.h"
#include "core/platform/files.h"
#include "core/platform/folders.h"
#include "core/platform/sha256.h"

namespace pendrel {

namespace {

// Stamps are JSON integers; the unsigned fields go through int64 both ways,
// so every value reads back as written.
JSON stampJSON(const LedgerSnapshots::FileVersion& stamp) {
  return JSON::object({{"device", static_cast<long long>(stamp.device)},
                       {"inode", static_cast<long long>(stamp.inode)},
                       {"size", static_cast<long long>(stamp.size)},
                       {"modified", static_cast<long long>(stamp.modified)}});
}

std::optional<std::int64_t> integer(const JSON& value) {
  if (value.kind() != JSON::Kind::integer) return std::nullopt;
  return value.intValue();
}

std::optional<LedgerSnapshots::FileVersion> stampFrom(const JSON& value) {
  if (value.kind() != JSON::Kind::object) return std::nullopt;
  auto device = integer(value["device"]);
  auto inode = integer(value["inode"]);
  auto size = integer(value["size"]);
  auto modified = integer(value["modified"]);
  if (!device || !inode || !size || !modified) return std::nullopt;
  return LedgerSnapshots::FileVersion{static_cast<std::uint64_t>(*device), static_cast<std::uint64_t>(*inode),
                                      static_cast<std::uint64_t>(*size), *modified};
}

std::string slotFile(const std::string& folder, const std::string& slot) { return joinPath(folder, slot + ".json"); }

}  // namespace

std::optional<LedgerSnapshots::FileVersion> LedgerSnapshots::FileVersion::of(const std::string& path) {
  // lstat: the ledger path is already resolved, and a link put in its place is another file.
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
  return FileVersion{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                     static_cast<std::uint64_t>(status.st_size),
                     std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec};
}

std::optional<LedgerSnapshots::Version> LedgerSnapshots::Version::of(const std::string& database) {
  auto stamp = FileVersion::of(database);
  if (!stamp) return std::nullopt;
  return Version{*stamp, FileVersion::of(database + "-wal")};
}

bool LedgerSnapshots::Version::isSameLedger(const Version& other) const {
  return database.device == other.database.device && database.inode == other.database.inode;
}

bool LedgerSnapshots::Cached::madeToday(std::int64_t now) const {
  auto zone = TimeZone::named(snapshot->timezone);
  return zone && Day::local(createdAt, *zone) == Day::local(now, *zone);
}

std::string LedgerSnapshots::File::text() const {
  JSON stamps = JSON::object({{"database", stampJSON(version.database)}});
  if (version.wal) stamps.set("wal", stampJSON(*version.wal));
  return JSON::object({{"createdAt", static_cast<long long>(createdAt)}, {"version", std::move(stamps)}, {"data", data}})
      .pythonText(2, false);
}

std::optional<LedgerSnapshots::File> LedgerSnapshots::File::parse(std::string_view text) {
  JSON root;
  try {
    root = JSON::parse(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (root.kind() != JSON::Kind::object) return std::nullopt;
  auto createdAt = integer(root["createdAt"]);
  const JSON& stamps = root["version"];
  const std::string* data = root["data"].string();
  if (!createdAt || stamps.kind() != JSON::Kind::object || !data) return std::nullopt;
  auto database = stampFrom(stamps["database"]);
  if (!database) return std::nullopt;
  std::optional<FileVersion> wal;
  if (const JSON& walStamp = stamps["wal"]; !walStamp.isNull()) {
    wal = stampFrom(walStamp);
    if (!wal) return std::nullopt;
  }
  return File{*createdAt, Version{*database, wal}, *data};
}

std::string LedgerSnapshots::ledgerFolder(const std::string& cacheRoot, const std::string& database) {
  return joinPath(cacheRoot, "com.velmorrow.pendrel/Snapshots-v1/" + SHA256::hex(database));
}

std::optional<LedgerSnapshots::Cached> LedgerSnapshots::load(const Shared& shared, const std::string& slot,
                                                              const Request& request) {
  auto text = readRegularFile(slotFile(*shared.directory, slot));
  if (!text) return std::nullopt;
  auto file = File::parse(*text);
  text.reset();
  if (!file || !file->version.isSameLedger(*request.version)) return std::nullopt;
  auto snapshot = std::make_shared<Snapshot>();
  try {
    *snapshot = Ledger::decodeSnapshot(file->data);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (snapshot->database != shared.database || !request.range.matches(*snapshot)) return std::nullopt;
  return Cached{std::move(snapshot), file->createdAt, file->version};
}

void LedgerSnapshots::store(const Shared& shared, const std::string& slot, const Cached& cached,
                            std::string_view data) {
  try {
    createPrivateFolders(*shared.directory);
    replaceFile(slotFile(*shared.directory, slot), File{cached.createdAt, cached.version, std::string(data)}.text());
  } catch (const std::exception&) {
    // The cache only saves work: a snapshot that cannot be kept is built again.
  }
}

}  // namespace pendrel
