// Running one pricing command the way every settings save does: busy, command, fresh snapshot, notice.
#pragma once

#include <functional>

#include "app/ui/settings/core/pricing_commands.h"

namespace pendrel {

class LedgerModel;

namespace PricingSave {

// Under the command's busy text: runs it, rebuilds the snapshot, then calls
// `succeeded` (when given) and shows the notice. A failed command leaves the
// snapshot and the notice alone; the failure shows as the model's error.
// Does nothing while the model is busy.
void run(LedgerModel& model, PricingCommand command, std::function<void()> succeeded = nullptr);

}  // namespace PricingSave

}  // namespace pendrel
