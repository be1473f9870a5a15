// RecordingLease: flock on a file beside the ledger, released by the system with the descriptor.
#include "app/recorder/core/recording_lease.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <filesystem>

#include "app/model/core/ledger.h"
#include "core/engine/base/values.h"
#include "core/platform/files.h"

namespace pendrel {

RecordingLease::RecordingLease() {
  const std::string ledger = Values::databasePath();
  createPrivateFolders(std::filesystem::path(ledger).parent_path().string());
  const std::string lock = ledger + ".focus.lock";
  // Not inherited: a program started from the app must not keep the next start locked out.
  Descriptor file(::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file.valid()) throw Ledger::CommandError("Quillfen couldn’t open its activity lock.");
  if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) throw Ledger::CommandError("Another Quillfen window is using this activity ledger.");
    throw Ledger::CommandError("Quillfen couldn’t open its activity lock.");
  }
  descriptor_ = std::move(file);
}

}  // namespace pendrel
