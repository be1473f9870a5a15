// The rule operations through the engine: destinations, the rule tools, their merge and deletions.
#include <gtest/gtest.h>

#include "tests/core/tracking/focus_ledger.h"

namespace pendrel {
namespace {

using Kind = EngineError::Kind;

class RuleOperationsTest : public test::FocusLedger {
 protected:
  // The stored rule's object after creating it from the parameters.
  JSON create(const JSON& params) { return call("create_tracking_rule", params)["rule"]; }
  JSON update(const std::string& id, JSON params) {
    params.set("id", id);
    return call("update_tracking_rule", params);
  }
};

TEST_F(RuleOperationsTest, RefusesUnclearDestinations) {
  struct Case {
    JSON params;
    Kind kind;
    std::string message;
  };
  const Case cases[] = {
      {JSON::object({{"ignore", true}, {"project", "Website"}, {"field", "window"}, {"keyword", "x"}}), Kind::invalid,
       "Choose a project or ignore matching activity."},
      {JSON::object({{"ignore", true}, {"project", ""}, {"field", "window"}, {"keyword", "x"}}), Kind::invalid,
       "Choose a project or ignore matching activity."},
      {JSON::object({{"field", "window"}, {"keyword", "x"}}), Kind::invalid, "project is required"},
      {JSON::object({{"ignore", false}, {"project", nullptr}, {"field", "window"}, {"keyword", "x"}}), Kind::invalid,
       "project is required"},
      {JSON::object({{"ignore", "yes"}, {"field", "window"}, {"keyword", "x"}}), Kind::invalid,
       "ignore must be true or false"},
  };
  for (const char* operation : {"save_rule", "create_tracking_rule"}) {
    for (const auto& c : cases) EXPECT_EQ(refusal(operation, c.params, c.kind), c.message) << operation;
  }
  const JSON blank = JSON::object({{"project", " "}, {"field", "window"}, {"keyword", "x"}});
  EXPECT_EQ(refusal("create_tracking_rule", blank), "Project must be a nonempty string");
  EXPECT_EQ(refusal("save_rule", blank, Kind::notFound), "Unknown project:  ");
  EXPECT_EQ(rows("SELECT count(*) FROM focus_rules"), "[[0]]");
}

TEST_F(RuleOperationsTest, SaveRuleTakesTheProjectAsGiven) {
  const JSON params = JSON::object({{"project", "website"}, {"field", "domain"}, {"keyword", "shop.test"}});
  EXPECT_EQ(refusal("save_rule", params, Kind::notFound), "Unknown project: website");
  JSON exact = params;
  exact.set("project", "Website");
  exact.set("chrome_profile_id", "Profile 2");
  const JSON config = call("save_rule", exact);
  ASSERT_EQ(config["rules"].arrayValue()->size(), 1u);
  EXPECT_EQ(config["rules"].arrayValue()->at(0)["chrome_profile_id"], JSON("Profile 2"));
  EXPECT_EQ(config["enabled"], JSON(false));
}

TEST_F(RuleOperationsTest, CreatesUnderTheStoredProjectName) {
  const JSON params = JSON::object({{"project", " WEBSITE "}, {"field", "window"}, {"keyword", "Invoice"}, {"tag", "billing"}});
  const JSON first = call("create_tracking_rule", params);
  EXPECT_EQ(first["created"], JSON(true));
  EXPECT_EQ(first["rule"]["project"], JSON("Website"));
  const JSON again = call("create_tracking_rule", params);
  EXPECT_EQ(again["created"], JSON(false));
  EXPECT_EQ(again["rule"], first["rule"]);

  JSON elsewhere = params;
  elsewhere.set("project", "research");
  EXPECT_EQ(refusal("create_tracking_rule", elsewhere, Kind::conflict),
            "A rule with these conditions already routes to Website · billing. Edit it in Timeline → Rules.");
  elsewhere.set("project", "Nope");
  EXPECT_EQ(refusal("create_tracking_rule", elsewhere, Kind::notFound), "Unknown project: Nope");
  EXPECT_EQ(rows("SELECT count(*) FROM focus_rules"), "[[1]]");
}

TEST_F(RuleOperationsTest, UpdatesByMergingIntoTheStoredRule) {
  const JSON window = JSON::object({{"project", "Website"}, {"field", "window"}, {"keyword", "Inbox"},
                                    {"app_scope", "Mail"}, {"app_id", "com.apple.Mail"}, {"tag", "mail"}});
  const JSON domain = JSON::object({{"project", "Website"}, {"field", "domain"}, {"keyword", "shop.test"},
                                    {"app_scope", "Chrome"}, {"chrome_profile_id", "Profile 2"}});
  const JSON ignore = JSON::object({{"ignore", true}, {"field", "window"}, {"keyword", "Spam"}});
  auto text = [](JSON rule) {
    rule.set("id", "R");
    return rule.pythonText(std::nullopt);
  };
  struct Case {
    const JSON& stored;
    JSON change;
    std::string after;
    bool updated;
  };
  const Case cases[] = {
      {window, JSON::object({{"field", "url"}, {"keyword", "shop.test/docs"}}),
       "{\"id\": \"R\", \"field\": \"url\", \"keyword\": \"https://shop.test/docs\", \"app_scope\": null, \"tag\": "
       "\"mail\", \"project\": \"Website\", \"chrome_profile\": null, \"app_id\": null}",
       true},
      {domain, JSON::object({{"field", "app"}, {"keyword", "Safari"}, {"app_id", "com.apple.Safari"}}),
       "{\"id\": \"R\", \"field\": \"app\", \"keyword\": \"Safari\", \"app_scope\": null, \"tag\": null, \"project\": "
       "\"Website\", \"chrome_profile\": null, \"app_id\": \"com.apple.Safari\"}",
       true},
      {domain, JSON::object({{"field", "url"}, {"keyword", "shop.test/a"}}),
       "{\"id\": \"R\", \"field\": \"url\", \"keyword\": \"https://shop.test/a\", \"app_scope\": \"Chrome\", \"tag\": "
       "null, \"project\": \"Website\", \"chrome_profile\": null, \"app_id\": null, \"chrome_profile_id\": \"Profile 2\"}",
       true},
      {domain, JSON::object({{"chrome_profile", "Work"}}),
       "{\"id\": \"R\", \"field\": \"domain\", \"keyword\": \"shop.test\", \"app_scope\": \"Chrome\", \"tag\": null, "
       "\"project\": \"Website\", \"chrome_profile\": \"Work\", \"app_id\": null}",
       true},
      {window, JSON::object({{"tag", ""}}),
       "{\"id\": \"R\", \"field\": \"window\", \"keyword\": \"Inbox\", \"app_scope\": \"Mail\", \"tag\": null, "
       "\"project\": \"Website\", \"chrome_profile\": null, \"app_id\": \"com.apple.Mail\"}",
       true},
      {window, JSON::object({{"ignore", true}}),
       "{\"id\": \"R\", \"field\": \"window\", \"keyword\": \"Inbox\", \"app_scope\": \"Mail\", \"tag\": null, "
       "\"project\": null, \"chrome_profile\": null, \"app_id\": \"com.apple.Mail\", \"ignore\": true}",
       true},
      {ignore, JSON::object({{"project", "research"}, {"tag", "junk"}}),
       "{\"id\": \"R\", \"field\": \"window\", \"keyword\": \"Spam\", \"app_scope\": null, \"tag\": \"junk\", "
       "\"project\": \"Research\", \"chrome_profile\": null, \"app_id\": null}",
       true},
      {window, JSON::object({{"keyword", " Inbox "}, {"project", "website"}}),
       "{\"id\": \"R\", \"field\": \"window\", \"keyword\": \"Inbox\", \"app_scope\": \"Mail\", \"tag\": \"mail\", "
       "\"project\": \"Website\", \"chrome_profile\": null, \"app_id\": \"com.apple.Mail\"}",
       false},
  };
  for (const auto& c : cases) {
    db.execute("DELETE FROM focus_rules");
    const std::string id = *create(c.stored)["id"].stringValue();
    const JSON result = update(id, c.change);
    EXPECT_EQ(text(result["rule"]), c.after) << c.change.pythonText(std::nullopt);
    EXPECT_EQ(result["updated"], JSON(c.updated)) << c.change.pythonText(std::nullopt);
  }
}

TEST_F(RuleOperationsTest, UpdateRefusals) {
  const std::string id = *create(JSON::object({{"project", "Website"}, {"field", "window"}, {"keyword", "Inbox"}}))["id"].stringValue();
  create(JSON::object({{"project", "Research"}, {"field", "window"}, {"keyword", "Outbox"}}));
  EXPECT_EQ(refusal("update_tracking_rule", JSON::object({{"id", "gone"}, {"tag", "x"}}), Kind::notFound),
            "This rule no longer exists");
  EXPECT_EQ(refusal("update_tracking_rule", JSON::object({{"tag", "x"}})), "id is required");
  EXPECT_EQ(refusal("update_tracking_rule", JSON::object({{"id", id}, {"ignore", true}, {"project", "Research"}})),
            "Choose a project or ignore matching activity.");
  EXPECT_EQ(refusal("update_tracking_rule", JSON::object({{"id", id}, {"keyword", "outbox"}, {"project", "Research"}}),
                    Kind::conflict),
            "An identical rule already exists for Research. Review it in Timeline → Rules.");
  EXPECT_EQ(rows("SELECT keyword, project FROM focus_rules WHERE id = '" + id + "'"), "[[\"Inbox\", \"Website\"]]");
}

TEST_F(RuleOperationsTest, DeletesRules) {
  const JSON rule = create(JSON::object({{"project", "Website"}, {"field", "app"}, {"keyword", "Safari"}}));
  const std::string id = *rule["id"].stringValue();

  EXPECT_EQ(call("delete_rule", JSON::object({{"id", "gone"}}))["rules"].arrayValue()->size(), 1u);
  EXPECT_EQ(refusal("delete_tracking_rule", JSON::object({{"id", "gone"}}), Kind::notFound),
            "This rule no longer exists");
  EXPECT_EQ(refusal("delete_tracking_rule", JSON::object({{"id", "auto:project:Website"}})),
            "Automatic name rules can't be deleted. Turn them off for the project instead.");
  EXPECT_EQ(refusal("delete_rule", JSON::object()), "id is required");

  EXPECT_EQ(call("delete_tracking_rule", JSON::object({{"id", id}})), JSON::object({{"deleted", rule}}));
  EXPECT_EQ(rows("SELECT count(*) FROM focus_rules"), "[[0]]");
  const JSON ignored = create(JSON::object({{"ignore", true}, {"field", "app"}, {"keyword", "Games"}}));
  EXPECT_EQ(call("delete_rule", JSON::object({{"id", ignored["id"]}}))["rules"], JSON::array());
}

TEST_F(RuleOperationsTest, SwitchesAutomaticRules) {
  EXPECT_EQ(call("set_auto_rules", JSON::object({{"project", "Website"}}))["auto_rules_off"], JSON::array({"Website"}));
  const JSON config = call("set_auto_rules", JSON::object({{"project", "Website"}, {"enabled", true}}));
  EXPECT_EQ(config["auto_rules_off"], JSON::array());
  EXPECT_EQ(config["auto_rules"].arrayValue()->size(), 4u);
  EXPECT_EQ(refusal("set_auto_rules", JSON::object({{"project", "website"}})), "Unknown project: website");
  EXPECT_EQ(refusal("set_auto_rules", JSON::object({{"enabled", true}})), "project is required");
}

}  // namespace
}  // namespace pendrel
