// ApplicationPalette: the one palette of the application, made from the theme for the dark or the light appearance.
#pragma once

#include <QPalette>

namespace pendrel::ApplicationPalette {

// What Qt draws itself (menus, tooltips, dialogs, fields, the settings
// window) in the theme's colours: windows on the card, text in the theme's
// text, selections in the accent, and disabled text in the secondary colour.
QPalette make(bool dark);

// Sets the palette for the current appearance now and again at each switch,
// for as long as `owner` lives.
void follow(QObject* owner);

}  // namespace pendrel::ApplicationPalette
