// The settings pages' blocks and texts.
#include "app/ui/settings/settings_blocks.h"

#include <QVBoxLayout>

#include "app/ui/kit/themed_label.h"

namespace pendrel::SettingsBlocks {

QVBoxLayout* block(QVBoxLayout* page, int spacing) {
  auto* column = new QVBoxLayout;
  column->setSpacing(spacing);
  page->addLayout(column);
  return column;
}

ThemedLabel* secondaryText(const QString& text, QWidget* parent) {
  auto* label = new ThemedLabel(text, TextStyle::body, Theme::secondary, std::nullopt, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace pendrel::SettingsBlocks
