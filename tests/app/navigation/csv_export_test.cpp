// The CSV export's command and file name, and which toast shows.
#include "app/navigation/csv_export.h"

#include <gtest/gtest.h>

#include "app/navigation/toast.h"

namespace pendrel {
namespace {

TEST(CSVExport, ArgumentsAndFileNameFollowTheShownSnapshotAndPage) {
  Snapshot shown;
  shown.start = "2025-06-02";
  shown.endExclusive = "2025-06-09";
  using Vector = std::vector<std::string>;
  const struct {
    std::optional<Page> page;
    Vector expected;
  } cases[] = {
      {std::nullopt, {"export", "--start=2025-06-02", "--end=2025-06-09"}},
      {Page::overview(), {"export", "--start=2025-06-02", "--end=2025-06-09"}},
      {Page::review(), {"export", "--start=2025-06-02", "--end=2025-06-09"}},
      {Page::project("-Site"), {"export", "--start=2025-06-02", "--end=2025-06-09", "--project=-Site"}},
      {Page::client("Acme Ltd"), {"export", "--start=2025-06-02", "--end=2025-06-09", "--client=Acme Ltd"}},
  };
  for (const auto& test : cases) EXPECT_EQ(CSVExport::arguments(shown, test.page), test.expected);
  EXPECT_EQ(CSVExport::fileName(shown), "Quillfen-2025-06-02.csv");
}

TEST(Toast, NoticeBeforeSourceMessageAndNothingWhileBusy) {
  const std::optional<std::string> none;
  const std::optional<std::string> notice = "CSV exported";
  const std::optional<std::string> source = "Claude Code history is unreadable";
  const Toast saved{"CSV exported", Toast::Symbol::success};
  const Toast sources{"Claude Code history is unreadable", Toast::Symbol::information};
  const struct {
    std::optional<std::string> busy, notice, source;
    std::optional<Page> page;
    std::optional<Toast> expected;
  } cases[] = {
      {none, notice, source, Page::overview(), saved},
      {none, notice, none, Page::client("Acme"), saved},
      {none, none, source, Page::overview(), sources},
      {none, none, source, Page::review(), sources},
      {none, none, source, Page::client("Acme"), std::nullopt},
      {none, none, source, std::nullopt, std::nullopt},
      {none, none, none, Page::overview(), std::nullopt},
      {"Exporting CSV…", notice, source, Page::overview(), std::nullopt},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(Toast::choose(test.busy, test.notice, test.source, test.page), test.expected);
  }
  EXPECT_EQ(saved.symbolName(), "checkmark.circle");
  EXPECT_EQ(sources.symbolName(), "info.circle");
}

}  // namespace
}  // namespace pendrel
