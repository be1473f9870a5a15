// Suggested export names: client names reduced to safe pieces of a file name.
#include "app/ui/reports/core/report_file_name.h"

#include <gtest/gtest.h>

#include "core/platform/unicode.h"

namespace pendrel::ReportFileName {
namespace {

TEST(ReportFileName, FileSafeKeepsLettersMarksNumbersAndUnderscores) {
  const struct {
    const char* client;
    const char* safe;
  } cases[] = {
      {"Acme GmbH & Co. KG", "Acme-GmbH-Co-KG"},
      {"(Beta)", "Beta"},
      {"Café_Nord", "Café_Nord"},
      {"Cafe\u0301 Nord", "Cafe\u0301-Nord"},  // the combining mark stays with its letter
      {"..//\\..", "Client"},
      {"", "Client"},
      {"../../etc/passwd", "etc-passwd"},
      {"東京 2024", "東京-2024"},
      {"a\tb\nc", "a-b-c"},
      {"Ⅻ½", "Ⅻ½"},  // numbers of any kind
  };
  for (const auto& c : cases) EXPECT_EQ(fileSafe(c.client), c.safe) << c.client;
}

TEST(ReportFileName, FileSafeCutsToSixtyCharactersAsTheUserSeesThem) {
  EXPECT_EQ(fileSafe(std::string(80, 'a')), std::string(60, 'a'));
  std::string accented;
  for (int i = 0; i < 70; ++i) accented += "e\u0301";
  const std::string safe = fileSafe(accented);
  EXPECT_EQ(unicode::graphemeCount(safe), 60u);
  EXPECT_EQ(safe.size(), 60u * 3);
}

TEST(ReportFileName, MakeJoinsClientFirstDaySuffixAndExtension) {
  EXPECT_EQ(make("Acme", "2024-03-01", "", "pdf"), "Report-Acme-2024-03-01.pdf");
  EXPECT_EQ(make("Acme", "2024-03-01", "-entries", "csv"), "Report-Acme-2024-03-01-entries.csv");
  EXPECT_EQ(make("Acme", "2024-03-01", "", "csv"), "Report-Acme-2024-03-01.csv");
}

}  // namespace
}  // namespace pendrel::ReportFileName
