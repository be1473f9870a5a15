// UpdateInstaller::scheduleSwap: the script that replaces the install with the staged copy once this process has ended.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace pendrel::UpdateInstaller {

// Arguments: the process to wait for, the staged copy, the install, and 1 to
// start the install's Quillfen afterwards (0 not to).
extern const std::string_view swapScript;

// Writes swap.sh beside the staged copy and starts it detached: a new
// session, standard streams on /dev/null, no inherited descriptors, this
// environment, and its own systemd scope when a user manager answers, so that
// stopping this program's unit leaves it running. Both paths must be absolute
// and the staged copy must still be `version`. Throws Failure (install), or
// the file system's error when the script cannot be written.
void scheduleSwap(const std::string& staged, const std::string& target, bool reopen, const std::string& version,
                  pid_t pid = ::getpid());

}  // namespace pendrel::UpdateInstaller
