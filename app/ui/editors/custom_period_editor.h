// The custom date range sheet: two days picked, applied as the main window's period.
#pragma once

#include <functional>

#include "app/model/core/period.h"

class QWidget;

namespace pendrel {

class SheetFrame;

// Starts from the range's first day through the day before its end; "Apply"
// (Return) calls `apply` with the period while the days make one. It hands
// back and never closes itself.
SheetFrame* customPeriodEditor(const LedgerRange& range, std::function<void(const Period&)> apply,
                               QWidget* parent = nullptr);

}  // namespace pendrel
