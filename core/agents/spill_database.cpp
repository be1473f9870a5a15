// SpillDatabase: the spill folder and the SQLite file system that names its files there, opening the temporary file, its statements and the table of shared values.
#include "core/agents/spill_database.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace pendrel::AgentLogs {
namespace {

// Every spill file's name starts so, followed by the process id and a dash.
constexpr std::string_view namePrefix = "spill-";

// A folder this process may make files in.
bool writableFolder(const char* folder) {
  struct stat status {};
  return folder != nullptr && *folder != '\0' && ::stat(folder, &status) == 0 && S_ISDIR(status.st_mode) &&
         ::access(folder, W_OK | X_OK) == 0;
}

// The temporary folder SQLite itself picks for its temporary files.
std::string temporaryFolder() {
  for (const char* variable : {"SQLITE_TMPDIR", "TMPDIR"}) {
    if (const char* folder = std::getenv(variable); writableFolder(folder)) return folder;
  }
  for (const char* folder : {"/var/tmp", "/usr/tmp", "/tmp"}) {
    if (writableFolder(folder)) return folder;
  }
  return ".";
}

// Whether the folder is a folder (not a link to one) of this user that no one
// else may write: a shared temporary folder lets anyone make the name first.
bool privateFolder(const std::string& folder) {
  struct stat status {};
  return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
         (status.st_mode & 077) == 0;
}

// The spill folder, made when missing; nothing when it cannot be made or is not private.
std::optional<std::string> madeFolder() {
  std::string folder = spillFolder();
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  if (!privateFolder(folder)) return std::nullopt;
  return folder;
}

std::atomic<std::uint64_t> files{0};
// Bytes; the most there is for no limit.
std::atomic<std::uint64_t> room{std::numeric_limits<std::uint64_t>::max()};

// Room after SQLite's own file object for the name of a file it opens
// without one: the name must live as long as the file, which keeps a pointer
// to it.
constexpr int nameRoom = 1024;

// Opens a temporary file (one without a name) in the spill folder under a
// name of this process; every other file as the default file system does.
// The default file system makes the file exclusively and unlinks it at once.
int openFile(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
  if (name == nullptr) {
    if (const auto folder = madeFolder()) {
      std::uint64_t random = 0;
      sqlite3_randomness(sizeof random, &random);
      const std::string made = *folder + "/" + std::string(namePrefix) + std::to_string(::getpid()) + "-" +
                               std::to_string(++files) + "-" + std::to_string(random);
      // Names of temporary files end in two zero bytes (SQLite reads parameters after the first).
      if (made.size() + 2 <= static_cast<std::size_t>(nameRoom)) {
        char* kept = reinterpret_cast<char*>(file) + base->szOsFile;
        std::memcpy(kept, made.c_str(), made.size() + 1);
        kept[made.size() + 1] = '\0';
        return base->xOpen(base, kept, file, flags, outFlags);
      }
    }
    // Without a private folder SQLite's own temporary folder serves, as before there was one.
  }
  return base->xOpen(base, name, file, flags, outFlags);
}

// The file system of spill connections, registered once: the default one
// with its temporary files in the spill folder.
const char* spillFileSystem() {
  static const char* const name = [] {
    sqlite3_initialize();
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs spill = *base;
    spill.szOsFile = base->szOsFile + nameRoom;
    spill.pNext = nullptr;
    spill.zName = "pendrel-spill";
    spill.pAppData = base;
    spill.xOpen = openFile;
    sqlite3_vfs_register(&spill, 0);
    return spill.zName;
  }();
  return name;
}

// The process id a spill file's name holds, or nothing for another name.
std::optional<pid_t> ownerOf(std::string_view name) {
  if (!name.starts_with(namePrefix)) return std::nullopt;
  name.remove_prefix(namePrefix.size());
  pid_t pid = 0;
  std::size_t digits = 0;
  for (; digits < name.size() && name[digits] >= '0' && name[digits] <= '9'; ++digits) {
    if (pid > (std::numeric_limits<pid_t>::max() - 9) / 10) return std::nullopt;
    pid = pid * 10 + (name[digits] - '0');
  }
  if (digits == 0 || digits == name.size() || name[digits] != '-') return std::nullopt;
  return pid;
}

}  // namespace

std::string spillFolder() { return temporaryFolder() + "/pendrel-spill-" + std::to_string(::geteuid()); }

std::size_t removeLeftSpills() {
  const std::string folder = spillFolder();
  if (!privateFolder(folder)) return 0;
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return 0;
  DIR* listing = ::fdopendir(descriptor);
  if (listing == nullptr) {
    ::close(descriptor);
    return 0;
  }
  std::size_t removed = 0;
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(listing)) {
    const auto owner = ownerOf(entry->d_name);
    // A running process may be making a file of its own; one that is gone left its file behind.
    if (!owner || *owner == self || ::kill(*owner, 0) == 0 || errno != ESRCH) continue;
    if (::unlinkat(descriptor, entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(listing);
  return removed;
}

std::optional<std::string> spillFolderFull(const std::exception& error, std::string_view file) {
  const auto* sqlite = dynamic_cast<const SQLiteError*>(&error);
  if (sqlite == nullptr || sqlite->code() != SQLITE_FULL) return std::nullopt;
  return std::string(file) + ": no room left in the spill folder " + spillFolder() + " (" + sqlite->message() +
         "); the file is read at the next sync";
}

struct SpillDatabase::Statements {
  std::unordered_map<std::string, std::unique_ptr<PreparedStatement>> prepared;
};

SpillDatabase::SpillDatabase() : statements_(std::make_unique<Statements>()) {}

// The statements go before the connection that made them.
SpillDatabase::~SpillDatabase() { statements_.reset(); }

void SpillDatabase::limitRoom(std::optional<std::uint64_t> bytes) {
  room = bytes.value_or(std::numeric_limits<std::uint64_t>::max());
}

Database& SpillDatabase::db() {
  if (!db_) {
    // An empty name is SQLite's private temporary file, here in the spill
    // folder. Nothing here needs to survive a crash, so there is no journal
    // and no sync.
    db_.emplace(std::string("file:?vfs=") + spillFileSystem(), 15, Database::defaultFlags | SQLITE_OPEN_URI);
    db_->script(
        "PRAGMA cache_size = -2048; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
        "PRAGMA temp_store = FILE");
    if (const std::uint64_t bytes = room; bytes != std::numeric_limits<std::uint64_t>::max()) {
      const std::int64_t page = db_->first("PRAGMA page_size")->values.at(0).intValue().value_or(4096);
      db_->script("PRAGMA max_page_count = " + std::to_string(std::max<std::uint64_t>(bytes / page, 1)));
    }
    db_->script("CREATE TABLE interned (number INTEGER PRIMARY KEY, bytes BLOB NOT NULL UNIQUE); BEGIN");
  }
  return *db_;
}

PreparedStatement& SpillDatabase::statement(std::string_view sql) {
  auto& kept = statements_->prepared[std::string(sql)];
  if (!kept) kept = std::make_unique<PreparedStatement>(db(), sql);
  return *kept;
}

std::int64_t SpillDatabase::intern(std::string_view bytes) {
  PreparedStatement& insert = statement("INSERT INTO interned (bytes) VALUES (?) ON CONFLICT DO NOTHING");
  insert.bindBlob(1, bytes);
  insert.run();
  PreparedStatement& find = statement("SELECT number FROM interned WHERE bytes = ?");
  find.bindBlob(1, bytes);
  std::int64_t number = 0;
  find.run([&](const SQLCursor& row) { number = *row.intValue(0); });
  return number;
}

std::string SpillDatabase::interned(std::int64_t number) {
  PreparedStatement& find = statement("SELECT bytes FROM interned WHERE number = ?");
  find.bind(1, number);
  std::string bytes;
  find.run([&](const SQLCursor& row) { bytes = *row.blob(0); });
  return bytes;
}

}  // namespace pendrel::AgentLogs
