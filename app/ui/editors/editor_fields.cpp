// The editor sheets' small field builders.
#include "app/ui/editors/editor_fields.h"

#include <QHBoxLayout>

namespace pendrel {

QList<SheetChoice> choices(const std::vector<std::pair<std::string, std::string>>& pairs) {
  QList<SheetChoice> made;
  for (const auto& [value, label] : pairs) made.push_back({qs(value), qs(label)});
  return made;
}

QWidget* fieldRow(int spacing, Qt::Alignment alignment, const QList<QWidget*>& items, int stretchAt) {
  auto* holder = new QWidget;
  auto* layout = new QHBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  for (int i = 0; i < items.size(); ++i) layout->addWidget(items[i], i == stretchAt ? 1 : 0, alignment);
  if (stretchAt < 0) layout->addStretch(1);
  return holder;
}

}  // namespace pendrel
