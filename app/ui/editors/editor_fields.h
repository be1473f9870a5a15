// What the editor sheets build their fields from: texts between the models and the toolkit, and choices.
#pragma once

#include <QList>
#include <QWidget>
#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/kit/sheet_controls.h"

namespace pendrel {

inline QString qs(const std::string& text) { return QString::fromStdString(text); }
inline std::optional<QString> optionalQs(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return qs(*text);
}

// A row of the items `spacing` apart; the one at `stretchAt` takes the spare
// width, else a spacer after them does.
QWidget* fieldRow(int spacing, Qt::Alignment alignment, const QList<QWidget*>& items, int stretchAt = -1);

// (value, label) pairs as the kit's choices.
QList<SheetChoice> choices(const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace pendrel
