// DiaryWindow to and from its JSON form.
#include "core/diary/diary_window.h"

#include "core/engine/base/error.h"

namespace pendrel {
namespace {

std::int64_t requiredInteger(const JSON& value, std::string_view key) {
  if (const auto number = value[key].intValue()) return *number;
  throw EngineError::invalid("\"" + std::string(key) + "\" must be an integer");
}

}  // namespace

JSON DiaryWindow::json() const {
  return JSON::object({{"start", start}, {"end", end}, {"timezone", timezone}});
}

DiaryWindow DiaryWindow::fromJSON(const JSON& value) {
  if (!value.pairs()) throw EngineError::invalid("A diary window must be a JSON object");
  DiaryWindow window;
  window.start = requiredInteger(value, "start");
  window.end = requiredInteger(value, "end");
  auto timezone = value["timezone"].stringValue();
  if (!timezone) throw EngineError::invalid("\"timezone\" must be a string");
  window.timezone = std::move(*timezone);
  return window;
}

}  // namespace pendrel
