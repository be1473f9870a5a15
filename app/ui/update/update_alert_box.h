// UpdateAlertBox: the update checker's alerts as modal warning message boxes.
#pragma once

#include "app/ui/update/core/update_alerts.h"

class QWidget;

namespace pendrel::UpdateAlertBox {

// Brings `window` (when given) and the alert to the front, runs the alert
// modally with its texts as plain text, and returns the index of the button
// pressed: 0 for the first (the default) or the single OK button, -1 when the
// alert was closed some other way.
int ask(const UpdateAlert& alert, QWidget* window);

}  // namespace pendrel::UpdateAlertBox
