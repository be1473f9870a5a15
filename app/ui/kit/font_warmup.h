// Font warm-up: the fonts the pages draw with, found, opened and shaped while the event loop has nothing else to do,
// so that building and painting the first page does not stop for them.
#pragma once

#include <QFont>

#include <vector>

class QObject;

namespace pendrel {

// The sizes of the kit's headings, of the summary sentence and of every text style, bold and regular, in the system family and with tabular
// digits: the fonts pages draw with, those the window's bars do not use first.
std::vector<QFont> pageFonts();

// Loads each font and shapes a sample of its text, one font per pass of the event loop, starting on the next
// pass; stops early when `owner` goes.
void warmFonts(std::vector<QFont> fonts, QObject* owner);

}  // namespace pendrel
