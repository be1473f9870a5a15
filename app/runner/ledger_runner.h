// Ledger::run: grammar commands on background threads, with their results back on the GUI thread.
#pragma once

#include <QFuture>
#include <QThreadPool>

#include <optional>
#include <string>
#include <vector>

#include "app/model/core/ledger.h"

namespace pendrel::Ledger {

// Interactive work is what a person waits for (edits, view reads, deliveries);
// background work is the model's own (snapshot warming). Each has its own
// threads, so background work never delays an interactive command.
enum class Pool { interactive, background };

// Runs the argument vector with runCommand on a thread of the pool and
// returns the future of its output bytes, which settles on the GUI thread
// (the application object's) with the bytes or with runCommand's error.
// Attach continuations with a context object (future.then(this, ...)): one
// whose context has gone is dropped. Nothing cancels a started command, so a
// caller that goes away still leaves its edit done. The GUI thread must never
// wait on the future; the application waits for both pools before it ends.
QFuture<std::string> run(std::vector<std::string> arguments, std::optional<std::string> input,
                         std::optional<std::string> secretInput, Pool pool = Pool::interactive);

// The threads of a pool. The interactive pool has many more threads than
// cores: its commands mostly wait on the ledger, and a long one (a sync)
// must not hold back a view read on a small machine.
QThreadPool& threads(Pool pool);

}  // namespace pendrel::Ledger
