// The day calendar's inspector content: an editor for recorded time, a few read-only lines for everything else.
#pragma once

#include <QWidget>

#include "app/ui/kit/core/date_texts.h"
#include "app/ui/timeline/core/calendar_detail.h"

namespace pendrel {

class DayCalendarView;
class FocusRecorder;
class Inspector;

// The read-only layout: the title, then each line, selectable for copying.
QWidget* calendarDetails(const DayCalendar::Details& details);

// The content for a clicked item of the editable calendar: the block
// editor, the session editor, or the read-only lines. Saves close the
// inspector and classify through the calendar's editing; a block's rule
// change and earlier blocks follow through the recorder in the background,
// their failures going to the calendar's alert while it still exists.
QWidget* calendarDetail(const DayCalendar::Item& item, const DayCalendar::Model& calendar, const DateTexts& texts,
                        FocusRecorder& recorder, Inspector& inspector, DayCalendarView* view);

}  // namespace pendrel
