// DiaryWindow's stored JSON form: written in key order, read by key name.
#include "core/diary/diary_window.h"

#include <gtest/gtest.h>

#include "core/engine/base/error.h"

namespace pendrel {
namespace {

TEST(DiaryWindowTest, WritesStartEndTimezoneInThatOrder) {
  const DiaryWindow window{1741626000000, 1741712400000, "Europe/Rome"};
  EXPECT_EQ(window.json().pythonText(std::nullopt),
            R"({"start": 1741626000000, "end": 1741712400000, "timezone": "Europe/Rome"})");
  EXPECT_EQ(DiaryWindow::fromJSON(window.json()), window);
}

TEST(DiaryWindowTest, ReadsKeysByNameAndRequiresAllThree) {
  EXPECT_EQ(DiaryWindow::fromJSON(JSON::parse(R"({"timezone": "UTC", "end": 2, "start": 1, "extra": []})")),
            (DiaryWindow{1, 2, "UTC"}));
  const std::pair<std::string, std::string> failures[] = {
      {R"({"end": 2, "timezone": "UTC"})", "\"start\" must be an integer"},
      {R"({"start": "1", "end": 2, "timezone": "UTC"})", "\"start\" must be an integer"},
      {R"({"start": 1.5, "end": 2, "timezone": "UTC"})", "\"start\" must be an integer"},
      {R"({"start": 1, "end": null, "timezone": "UTC"})", "\"end\" must be an integer"},
      {R"({"start": 1, "end": 2, "timezone": 0})", "\"timezone\" must be a string"},
      {R"({"start": 1, "end": 2})", "\"timezone\" must be a string"},
      {R"([1, 2, "UTC"])", "A diary window must be a JSON object"},
  };
  for (const auto& [text, message] : failures) {
    try {
      DiaryWindow::fromJSON(JSON::parse(text));
      ADD_FAILURE() << text;
    } catch (const EngineError& error) {
      EXPECT_EQ(error.kind(), EngineError::Kind::invalid) << text;
      EXPECT_EQ(error.message(), message) << text;
    }
  }
}

}  // namespace
}  // namespace pendrel
