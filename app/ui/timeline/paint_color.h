// The colour a calendar Paint stands for, resolved when painting.
#pragma once

#include <QColor>

#include "app/ui/timeline/core/calendar_paint.h"

namespace pendrel {

// Reads the shared project colours and the appearance the windows draw in now.
QColor resolve(const Paint& paint);

}  // namespace pendrel
