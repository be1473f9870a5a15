// The picker's search over a catalogue: trimming, diacritics, the twin-name ids and what Return picks.
#include "app/ui/rules/core/app_picker_list.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

InstalledMacApp app(std::string id, std::string name) { return {std::move(id), std::move(name), "/apps/" + id}; }

TEST(AppPickerList, SearchesAndPicksOnlyASingleMatch) {
  const AppPickerList list({app("alpha", "Alpha Editor"), app("org.b", "Écran"), app("org.c", "Mail"),
                            app("org.d", "Mail"), app("org.mailer", "Post")});
  struct Case {
    const char* query;
    std::vector<std::size_t> found;
    std::optional<std::size_t> pick;
  };
  const Case cases[] = {
      {"", {0, 1, 2, 3, 4}, std::nullopt},
      {"  \t", {0, 1, 2, 3, 4}, std::nullopt},
      {" alpha ", {0}, 0},
      {"ecr", {1}, 1},
      {"ÉCRAN", {1}, 1},
      {"mail", {2, 3, 4}, std::nullopt},
      {"org.mailer", {4}, 4},
      {"zzz", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list.matching(c.query), c.found) << c.query;
    EXPECT_EQ(list.returnPick(c.query), c.pick) << c.query;
  }
  EXPECT_FALSE(list.sharesName(0));
  EXPECT_TRUE(list.sharesName(2));
  EXPECT_TRUE(list.sharesName(3));
  EXPECT_FALSE(list.sharesName(4));
}

TEST(AppPickerList, EmptyTexts) {
  EXPECT_EQ(AppPickerList::emptyText(" "), "No apps found. Use Browse to select one.");
  EXPECT_EQ(AppPickerList::emptyText("x"), "No apps match your search.");
  EXPECT_TRUE(AppPickerList().matching("").empty());
}

}  // namespace
}  // namespace pendrel
