// The section heading of every settings page.
#pragma once

#include <QLabel>

namespace pendrel::PendrelSettingsHeading {

// The title as given, 13 semibold, drawn as plain text.
QLabel* make(const QString& title, QWidget* parent);

}  // namespace pendrel::PendrelSettingsHeading
