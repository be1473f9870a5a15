// The Timeline page's header: title, subtitle and controls, the date strip and the day sentence.
#pragma once

#include <QWidget>

#include "app/ui/kit/core/date_texts.h"

namespace pendrel {

class TimelinePage;

// Built afresh from the page's state each time the page shows a change.
QWidget* timelineHeading(TimelinePage& page, const DateTexts& texts);

}  // namespace pendrel
