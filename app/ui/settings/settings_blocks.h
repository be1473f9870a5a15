// SettingsBlocks: the pieces the settings pages stack: a block of lines and the wrapping secondary text.
#pragma once

class QString;
class QVBoxLayout;
class QWidget;

namespace pendrel {

class ThemedLabel;

namespace SettingsBlocks {

// A leading column with the spacing, added to the page.
QVBoxLayout* block(QVBoxLayout* page, int spacing);
// Plain text in the secondary colour, wrapping.
ThemedLabel* secondaryText(const QString& text, QWidget* parent);

}  // namespace SettingsBlocks

}  // namespace pendrel
