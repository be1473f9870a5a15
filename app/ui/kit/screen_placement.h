// Keeping a shown window inside the visible area of its screen.
#pragma once

class QWidget;

namespace pendrel {

// Moves the shown window, its frame included, up and left as far as needed
// to lie inside its screen's visible area, and no further than that area's
// top-left corner; a hidden window is left where it is.
void keepOnScreen(QWidget* window);

}  // namespace pendrel
