// The tray's icon in its three looks, painted at any size in the appearance's text colour, and its label.
#pragma once

#include <QIcon>
#include <QString>

#include "app/navigation/tracking_status.h"
#include "app/ui/menubar/core/menu_bar_glyph.h"

namespace pendrel::MenuBarIcon {

// The process's one icon of the style, made on first use and kept: a status
// change only picks one. Trays do not tint, so the engine paints the pills
// each time a size is asked, in the text colour of the palette in force.
const QIcon& image(Style style);

// "Quillfen, " and the status text: the tray's tooltip and the panel's accessible name.
QString label(const TrackingState& state, Instant now);

}  // namespace pendrel::MenuBarIcon
