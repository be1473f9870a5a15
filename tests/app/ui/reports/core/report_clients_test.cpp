// The report window's clients: the catalogue of a snapshot, the first choice and the project selection.
#include "app/ui/reports/core/report_clients.h"

#include <gtest/gtest.h>

#include "core/platform/unicode.h"
#include "tests/app/project_fixture.h"

namespace pendrel::ReportClients {
namespace {

using test::project;

// Case-insensitive, as the window's collation is.
bool caseless(const std::string& a, const std::string& b) { return unicode::caseFolded(a) < unicode::caseFolded(b); }

TEST(ReportClients, CatalogueListsEachClientOnceInDisplayOrder) {
  const Catalogue made =
      catalogue({"zeta", "beta"},
                {project("Site", "Acme", "internal"), project("web", "beta"), project("Web", "beta", "internal"),
                 project("Api", "beta", "internal"), project("Loose", std::nullopt)},
                caseless);
  EXPECT_EQ(made.clients, (std::vector<std::string>{"Acme", "beta", "zeta"}));
  // Equal names keep the snapshot's order.
  EXPECT_EQ(made.projectsByClient.at("beta"), (std::vector<std::string>{"Api", "web", "Web"}));
  EXPECT_EQ(made.projectsByClient.count("zeta"), 0u);
  EXPECT_EQ(made.billableClients, (std::set<std::string>{"beta"}));
}

TEST(ReportClients, ChoiceTakesTheLastClientThenTheFirstBillableThenTheFirst) {
  const Catalogue both = catalogue({}, {project("Site", "Acme", "internal"), project("Web", "Beta")}, caseless);
  EXPECT_EQ(choice(both, std::nullopt), "Beta");
  EXPECT_EQ(choice(both, "Acme"), "Acme");
  EXPECT_EQ(choice(both, "Gone"), "Beta");
  const Catalogue internal = catalogue({}, {project("Site", "Acme", "internal"), project("Web", "Beta", "internal")}, caseless);
  EXPECT_EQ(choice(internal, std::nullopt), "Acme");
  EXPECT_EQ(choice(catalogue({}, {project("Loose", std::nullopt, "internal")}, caseless), std::nullopt), std::nullopt);
}

TEST(ReportClients, ToggledStoresAllProjectsAsTheEmptySelection) {
  const std::vector<std::string> all = {"A", "B", "C"};
  const struct {
    std::set<std::string> selection;
    std::string project;
    std::set<std::string> next;
  } cases[] = {
      {{}, "B", {"A", "C"}},
      {{"A", "C"}, "B", {}},
      {{"A"}, "A", {}},
      {{"A"}, "C", {"A", "C"}},
  };
  for (const auto& c : cases) EXPECT_EQ(toggled(c.selection, all, c.project), c.next) << c.project;
  EXPECT_EQ(toggled({}, {"Only"}, "Only"), std::set<std::string>{});
}

TEST(ReportClients, KeptDropsNamesThatAreNoLongerProjects) {
  EXPECT_EQ(kept({"A", "Gone"}, {"A", "B"}), std::set<std::string>{"A"});
}

}  // namespace
}  // namespace pendrel::ReportClients
