// Emptying a layout, or dropping a widget, that may be sending the signal being handled.
#pragma once

class QLayout;
class QWidget;

namespace pendrel {

// Takes every item out of the layout; their widgets leave the screen at once
// and are deleted once control is back in the event loop, so a widget whose
// click led here is not deleted under its own feet.
void clearLayoutLater(QLayout* layout);
// The same for one widget (nothing for none).
void dropLater(QWidget* widget);

}  // namespace pendrel
