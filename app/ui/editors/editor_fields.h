// What the editor sheets build their fields from: texts between the models and the toolkit, and choices.
#pragma once

#include <QList>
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

// (value, label) pairs as the kit's choices.
QList<SheetChoice> choices(const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace pendrel
