// DiaryWindow to and from its JSON form.
#include "core/diary/diary_window.h"

#include "core/diary/diary_json.h"

namespace pendrel {

JSON DiaryWindow::json() const {
  return JSON::object({{"start", start}, {"end", end}, {"timezone", timezone}});
}

DiaryWindow DiaryWindow::fromJSON(const JSON& value) {
  DiaryJSON::object(value, "window");
  return {DiaryJSON::integer(value, "start"), DiaryJSON::integer(value, "end"), DiaryJSON::string(value, "timezone")};
}

}  // namespace pendrel
