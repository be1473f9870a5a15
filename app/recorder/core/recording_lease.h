// RecordingLease: the lock that lets one running Quillfen record into a ledger.
#pragma once

#include "core/platform/descriptor.h"

namespace pendrel {

// An advisory lock on "<resolved ledger path>.focus.lock", held from
// creation until the lease is dropped or the process ends however it ends.
// The file is created empty (0600) in a folder made 0700 when missing, and
// never written or removed.
class RecordingLease {
 public:
  // Takes the lock of the ledger PENDREL_DB names (else the default ledger).
  // Throws the file system's error when the folder cannot be made, and
  // Ledger::CommandError "Quillfen couldn’t open its activity lock." or
  // "Another Quillfen window is using this activity ledger.", holding nothing.
  RecordingLease();

  int descriptor() const { return descriptor_.get(); }

 private:
  Descriptor descriptor_;
};

}  // namespace pendrel
