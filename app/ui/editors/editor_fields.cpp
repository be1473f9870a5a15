// The editor sheets' small field builders.
#include "app/ui/editors/editor_fields.h"

namespace pendrel {

QList<SheetChoice> choices(const std::vector<std::pair<std::string, std::string>>& pairs) {
  QList<SheetChoice> made;
  for (const auto& [value, label] : pairs) made.push_back({qs(value), qs(label)});
  return made;
}

}  // namespace pendrel
