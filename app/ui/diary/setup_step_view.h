// The numbered step of a set-up sheet drawn from its texts, with the lines it offers for copying.
#pragma once

#include "app/ui/diary/core/setup_step_text.h"

class QWidget;

namespace pendrel {

class SheetStep;

// A step that is never marked done: the title and detail, then `content`
// when given, then the copies as copy rows, or as one code block under the
// step's block title.
SheetStep* setupStep(int number, const SetupStepText& text, bool last, QWidget* content = nullptr);

}  // namespace pendrel
