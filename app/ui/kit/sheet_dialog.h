// What every kind of sheet dialog shares: its palette and what Escape and Return do in it.
#pragma once

#include <functional>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace pendrel {

// The sheet's colours: the body colour behind the text colour, muted placeholders, the accent for selections.
void applySheetPalette(QWidget* sheet);

// A text input drawn inside a sheet's field box: the text colour, muted
// placeholders and no fill of its own.
void applyFieldPalette(QWidget* input);

// Escape (without modifiers) dismisses; Return and Enter press the primary
// button while it is enabled, never a button that happens to have focus.
// True when the key was one of these and is used up.
bool takeSheetKey(QKeyEvent* event, const std::function<void()>& dismiss, QAbstractButton* primary);

}  // namespace pendrel
