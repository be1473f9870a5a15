// Emptying a layout whose widgets may be sending the signal being handled.
#pragma once

class QLayout;

namespace pendrel {

// Takes every item out of the layout; their widgets leave the screen at once
// and are deleted once control is back in the event loop, so a widget whose
// click led here is not deleted under its own feet.
void clearLayoutLater(QLayout* layout);

}  // namespace pendrel
