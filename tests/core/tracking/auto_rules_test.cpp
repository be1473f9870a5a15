// Automatic rules: derived from project and client names, and switched off per project.
#include "core/tracking/auto_rules.h"

#include <gtest/gtest.h>

#include "core/engine/ledger/settings.h"
#include "tests/core/engine/ledger_fixture.h"

namespace pendrel {
namespace {

class AutoRulesTest : public test::LedgerTest {
 protected:
  void addProject(const std::string& name, const std::optional<std::string>& client) {
    db.execute("INSERT INTO projects VALUES (?, ?, 'internal')", {name, client});
  }

  // "id -> project" of every automatic rule, in order.
  std::vector<std::string> rules() {
    std::vector<std::string> out;
    const JSON all = Focus::autoRules(db);
    for (const JSON& rule : *all.arrayValue()) {
      out.push_back(*rule["id"].stringValue() + " -> " + *rule["project"].stringValue());
    }
    return out;
  }
};

TEST_F(AutoRulesTest, DerivesOneRulePerUnambiguousName) {
  const std::string long150(300, 'x'), e150 = [] {
    std::string text;
    for (int i = 0; i < 150; ++i) text += "é";
    return text;
  }();
  addProject("QA", "Me");                   // too short
  addProject("Web", "Me");                  // exactly three
  addProject("Acme", "Me");                 // same key as the next
  addProject("acme", "Me");
  addProject("Alpha Site", "Globex");       // a client with two projects
  addProject("Beta Site", "Globex");
  addProject("Tps Reports", " Initech ");   // a client with one project
  addProject("Journal", "Me");              // the self client alone would name it
  addProject("Hooli", "Hooli");             // client and project share the key
  addProject("Armor", "Stark");             // the client's key names another project too
  addProject("STARK", "Me");
  addProject(" Padded ", "Me");             // keyword keeps the stored spacing
  addProject(e150, "Me");                   // 150 scalars, 300 bytes
  addProject(e150 + "é", "Me");             // 151 scalars
  addProject(long150.substr(0, 151), "Me");

  EXPECT_EQ(rules(), (std::vector<std::string>{
                         "auto:project:Alpha Site -> Alpha Site",
                         "auto:project:Armor -> Armor",
                         "auto:project:Beta Site -> Beta Site",
                         "auto:project:Hooli -> Hooli",
                         "auto:client:Initech -> Tps Reports",
                         "auto:project:Journal -> Journal",
                         "auto:project: Padded  ->  Padded ",
                         "auto:project:Tps Reports -> Tps Reports",
                         "auto:project:Web -> Web",
                         "auto:project:" + e150 + " -> " + e150,
                     }));
  EXPECT_EQ(Focus::autoRules(db).arrayValue()->at(4).pythonText(std::nullopt),
            "{\"id\": \"auto:client:Initech\", \"field\": \"window\", \"keyword\": \"Initech\", \"app_scope\": null, "
            "\"tag\": null, \"project\": \"Tps Reports\", \"chrome_profile\": null, \"automatic\": \"client\"}");
}

TEST_F(AutoRulesTest, FollowsTheSelfClientSetting) {
  addProject("Tps Reports", "Initech");
  Store::setSetting(db, "self_client", " INITECH ");
  EXPECT_EQ(rules(), (std::vector<std::string>{"auto:project:Tps Reports -> Tps Reports"}));
}

TEST_F(AutoRulesTest, SwitchingOffRemovesTheProjectsRules) {
  addProject("Tps Reports", "Initech");
  addProject("Zürich", "Me");
  addProject("alpha", "Me");
  addProject("Zeta", "Me");

  Focus::setAutoRules(db, "Tps Reports", false);
  Focus::setAutoRules(db, "Zürich", false);
  Focus::setAutoRules(db, "alpha", false);
  Focus::setAutoRules(db, "Zeta", false);
  EXPECT_EQ(Store::setting(db, "auto_rules_off"), "[\"Tps Reports\", \"Zeta\", \"Z\\u00fcrich\", \"alpha\"]");
  EXPECT_TRUE(rules().empty());

  Focus::setAutoRules(db, "Tps Reports", true);
  Focus::setAutoRules(db, "alpha", true);
  Focus::setAutoRules(db, "alpha", true);
  EXPECT_EQ(Store::setting(db, "auto_rules_off"), "[\"Zeta\", \"Z\\u00fcrich\"]");
  EXPECT_EQ(rules(), (std::vector<std::string>{"auto:project:alpha -> alpha", "auto:client:Initech -> Tps Reports",
                                               "auto:project:Tps Reports -> Tps Reports"}));
}

TEST_F(AutoRulesTest, RefusesUnknownProjectsAsInvalid) {
  addProject("Website", "Me");
  EXPECT_EQ(test::errorMessage([&] { Focus::setAutoRules(db, "website", false); }), "Unknown project: website");
  EXPECT_EQ(Store::setting(db, "auto_rules_off"), std::nullopt);
}

TEST_F(AutoRulesTest, ADamagedSettingSwitchesNothingOff) {
  struct Case {
    const char* stored;
    std::set<std::string> off;
  };
  const Case cases[] = {
      {"not json", {}},
      {"{\"Web\": true}", {}},
      {"\"Web\"", {}},
      {"[1, \"Web\", null, [\"Site\"], \"Web\"]", {"Web"}},
      {"[]", {}},
  };
  for (const auto& c : cases) {
    Store::setSetting(db, "auto_rules_off", c.stored);
    EXPECT_EQ(Focus::autoRulesOff(db), c.off) << c.stored;
  }
}

}  // namespace
}  // namespace pendrel
