// emptyState: the titled symbol with one line of explanation that a page shows when it has nothing to list.
#pragma once

#include <QString>
#include <string>

class QWidget;

namespace pendrel {

// The title beside the named symbol in the headline font, the message below
// it in the secondary colour, 7 apart, with 22 above and below; it spans the
// width it gets and keeps its lines at the leading edge. The symbol's name
// is the symbol label's "symbol" property.
QWidget* emptyState(const QString& title, const std::string& symbol, const QString& message, QWidget* parent = nullptr);

}  // namespace pendrel
