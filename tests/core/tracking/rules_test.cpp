// Rule storage: saving rules with their checks, same-condition conflicts, edits, and saved-rule objects.
#include "core/tracking/rules.h"
#include "core/tracking/rule_values.h"

#include <gtest/gtest.h>

#include "tests/core/tracking/focus_ledger.h"

namespace pendrel {
namespace {

using Kind = EngineError::Kind;

class RulesTest : public test::FocusLedger {
 protected:
  static Focus::RuleDraft rule(std::optional<std::string> project, const char* field, const char* keyword) {
    return {std::move(project), field, keyword, JSON(), JSON(), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  }
  Focus::SavedRule save(const Focus::RuleDraft& draft) { return Focus::saveRule(db, draft); }
  JSON object(const std::string& id) {
    return Focus::ruleObject(*db.first("SELECT * FROM focus_rules WHERE id = ?", {id}));
  }
  std::string count() { return rows("SELECT count(*) FROM focus_rules"); }
};

TEST_F(RulesTest, RefusesInvalidRulesBeforeWriting) {
  const std::string appID513(513, 'a');
  struct Case {
    Focus::RuleDraft draft;
    Kind kind;
    std::string message;
  };
  auto with = [](Focus::RuleDraft draft, auto change) {
    change(draft);
    return draft;
  };
  const Case cases[] = {
      {rule("Nope", "domain", "shop.test"), Kind::notFound, "Unknown project: Nope"},
      {rule("website", "domain", "shop.test"), Kind::notFound, "Unknown project: website"},
      {rule("Website", "App", "Safari"), Kind::invalid, "Choose an app, window, domain, or URL rule"},
      {with(rule("Website", "app", "Safari"), [](auto& d) { d.appID = " \t"; }), Kind::invalid,
       "App identifier must be a nonempty string"},
      {with(rule("Website", "domain", "shop.test"), [](auto& d) { d.appID = "com.apple.Safari"; }), Kind::invalid,
       "Use an app or window rule with a valid app identifier"},
      {with(rule("Website", "app", "Safari"), [&](auto& d) { d.appID = appID513; }), Kind::invalid,
       "Use an app or window rule with a valid app identifier"},
      {with(rule("Website", "domain", "shop.test"),
            [](auto& d) {
              d.chromeProfile = "Work";
              d.chromeProfileID = "Default";
            }),
       Kind::invalid, "Choose a Chrome profile or an extension label"},
      {with(rule("Website", "url", "shop.test/a"), [](auto& d) { d.chromeProfileID = "Profile 01"; }), Kind::invalid,
       "Choose an ID from the Chrome profiles list"},
      {with(rule("Website", "domain", "shop.test"), [](auto& d) { d.chromeProfile = "Work/laptop"; }), Kind::invalid,
       "Use up to 40 letters, numbers, spaces, hyphens, or underscores for the Chrome profile"},
      {with(rule("Website", "domain", "shop.test"), [](auto& d) { d.chromeProfile = std::string(41, 'w'); }),
       Kind::invalid, "Use up to 40 letters, numbers, spaces, hyphens, or underscores for the Chrome profile"},
      {with(rule("Website", "window", "Invoice"), [](auto& d) { d.chromeProfileID = "Default"; }), Kind::invalid,
       "Choose a domain or URL rule to use a Chrome profile"},
      {with(rule("Website", "app", "Chrome"), [](auto& d) { d.chromeProfileID = "Default"; }), Kind::invalid,
       "Choose a domain or URL rule to use a Chrome profile"},
      {with(rule("Website", "app", "Chrome"),
            [](auto& d) {
              d.appID = "com.google.Chrome";
              d.chromeProfile = "Work";
            }),
       Kind::invalid, "Choose a domain or URL rule to use a Chrome profile"},
      {with(rule("Website", "domain", "shop.test"), [](auto& d) { d.id = "gone"; }), Kind::notFound,
       "This rule no longer exists"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test::errorMessage([&] { save(c.draft); }, c.kind), c.message);
    EXPECT_EQ(count(), "[[0]]");
  }
}

TEST_F(RulesTest, StoresChromeProfilesAndIgnoreRules) {
  auto byID = rule(std::nullopt, "domain", "Shop.Test");
  byID.tag = "dropped";
  byID.chromeProfileID = " Profile 2 ";
  const auto ignored = save(byID);
  EXPECT_TRUE(ignored.created);
  EXPECT_EQ(rows("SELECT keyword, tag, project, chrome_profile FROM focus_rules"),
            "[[\"shop.test\", null, null, \"chrome:Profile 2\"]]");
  EXPECT_EQ(object(ignored.id).pythonText(std::nullopt),
            "{\"id\": \"" + ignored.id +
                "\", \"field\": \"domain\", \"keyword\": \"shop.test\", \"app_scope\": null, \"tag\": null, "
                "\"project\": null, \"chrome_profile\": null, \"app_id\": null, \"ignore\": true, "
                "\"chrome_profile_id\": \"Profile 2\"}");

  auto labelled = rule("Website", "url", "shop.test/docs");
  labelled.tag = "docs";
  labelled.chromeProfile = " Work laptop ";
  const auto saved = save(labelled);
  EXPECT_EQ(object(saved.id).pythonText(std::nullopt),
            "{\"id\": \"" + saved.id +
                "\", \"field\": \"url\", \"keyword\": \"https://shop.test/docs\", \"app_scope\": null, \"tag\": "
                "\"docs\", \"project\": \"Website\", \"chrome_profile\": \"Work laptop\", \"app_id\": null}");

  auto chromeApp = rule("Research", "app", "Chrome");
  chromeApp.appID = std::string(512, 'c');
  chromeApp.chromeProfileID = "Default";
  const auto app = save(chromeApp);
  EXPECT_EQ(object(app.id)["chrome_profile_id"], JSON("Default"));
  EXPECT_EQ(object(app.id)["app_id"], JSON(std::string(512, 'c')));
  EXPECT_EQ(app.id.size(), 36u);
  EXPECT_EQ(app.id, Focus::canonicalUUID(app.id));
}

// The outcome of saving a second rule after a first one.
TEST_F(RulesTest, DetectsRulesWithTheSameCondition) {
  const std::string created = "created";
  const std::string same = "same";
  auto with = [](Focus::RuleDraft draft, auto change) {
    change(draft);
    return draft;
  };
  auto tagged = [&](Focus::RuleDraft draft, const char* tag) {
    return with(draft, [&](auto& d) { d.tag = tag; });
  };
  auto app = [&](Focus::RuleDraft draft, const char* appID) {
    return with(draft, [&](auto& d) { d.appID = appID; });
  };
  auto scoped = [&](Focus::RuleDraft draft, const char* scope) {
    return with(draft, [&](auto& d) { d.appScope = scope; });
  };
  auto profile = [&](Focus::RuleDraft draft, const char* label) {
    return with(draft, [&](auto& d) { d.chromeProfile = label; });
  };
  const std::string routes = "A rule with these conditions already routes to ";
  const std::string ignores = "A rule with these conditions already ignores matching time. Edit it in Timeline → Rules.";
  struct Case {
    Focus::RuleDraft first, second;
    std::string outcome;
  };
  const Case cases[] = {
      {rule("Website", "domain", "shop.test"), rule("Website", "domain", "shop.test"), same},
      {rule("Website", "domain", "Shop.Test"), rule("Research", "domain", "shop.test."),
       routes + "Website. Edit it in Timeline → Rules."},
      {tagged(rule("Website", "domain", "shop.test"), "billing"), rule("Website", "domain", "shop.test"),
       routes + "Website · billing. Edit it in Timeline → Rules."},
      {rule(std::nullopt, "window", "Invoice"), rule("Website", "window", "invoice"), ignores},
      {rule("Website", "window", "Invoice"), rule(std::nullopt, "window", "INVÓICE"), routes + "Website. Edit it in Timeline → Rules."},
      {rule("Website", "window", "Invoice"), rule("Website", "window", "Invoices"), created},
      {rule("Website", "window", "Invoice"), rule("Website", "app", "Invoice"), created},
      {app(rule("Website", "app", "Safari"), "com.apple.Safari"), app(rule("Research", "app", "Browser"), "com.apple.Safari"),
       routes + "Website. Edit it in Timeline → Rules."},
      {app(rule("Website", "app", "Safari"), "com.apple.Safari"), app(rule("Research", "app", "Safari"), "com.apple.safari"),
       created},
      {app(rule("Website", "window", "Inbox"), "com.apple.Mail"), app(rule("Research", "window", "Outbox"), "com.apple.Mail"),
       created},
      {app(rule("Website", "window", "Inbox"), "com.apple.Mail"), app(rule("Research", "window", "INBOX"), "com.apple.Mail"),
       routes + "Website. Edit it in Timeline → Rules."},
      {app(rule("Website", "window", "Inbox"), "com.apple.Mail"), rule("Research", "window", "Inbox"), created},
      {scoped(rule("Website", "window", "Inbox"), "Mail"), scoped(rule("Research", "window", "inbox"), "mail"),
       routes + "Website. Edit it in Timeline → Rules."},
      {scoped(rule("Website", "window", "Inbox"), "Mail"), rule("Research", "window", "Inbox"), created},
      {app(scoped(rule("Website", "window", "Inbox"), "Mail"), "com.apple.Mail"),
       app(scoped(rule("Website", "window", "Inbox"), "Other"), "com.apple.Mail"), same},
      {profile(rule("Website", "domain", "shop.test"), "Work"), profile(rule("Research", "domain", "shop.test"), "WORK"),
       routes + "Website. Edit it in Timeline → Rules."},
      {profile(rule("Website", "domain", "shop.test"), "Work"), rule("Research", "domain", "shop.test"), created},
      {rule("Website", "url", "https://shop.test/Docs"), rule("Research", "url", "https://shop.test/docs"), created},
  };
  for (const auto& c : cases) {
    db.execute("DELETE FROM focus_rules");
    const auto first = save(c.first);
    std::string outcome;
    try {
      const auto second = save(c.second);
      outcome = second.created ? created : second.id == first.id ? same : "other id";
    } catch (const EngineError& error) {
      EXPECT_EQ(error.kind(), Kind::conflict);
      outcome = error.message();
    }
    EXPECT_EQ(outcome, c.outcome) << *c.first.keyword.string() << " then " << *c.second.keyword.string();
    EXPECT_EQ(count(), outcome == created ? "[[2]]" : "[[1]]");
  }
}

TEST_F(RulesTest, EditsRulesInPlace) {
  const auto first = save(rule("Website", "window", "Invoice"));
  const auto ignoring = save(rule(std::nullopt, "window", "Spam"));
  const auto second = save(rule("Research", "window", "Receipts"));

  auto edit = rule("Research", "window", "Receipt");
  edit.id = second.id;
  edit.tag = "finance";
  const auto edited = save(edit);
  EXPECT_EQ(edited.id, second.id);
  EXPECT_FALSE(edited.created);
  EXPECT_EQ(rows("SELECT keyword, tag, project FROM focus_rules WHERE id = '" + second.id + "'"),
            "[[\"Receipt\", \"finance\", \"Research\"]]");
  // Saving a rule unchanged under its own id is no conflict with itself.
  EXPECT_FALSE(save(edit).created);

  auto copy = rule("Website", "window", "invoice");
  copy.id = second.id;
  EXPECT_EQ(test::errorMessage([&] { save(copy); }, Kind::conflict),
            "An identical rule already exists for Website. Review it in Timeline → Rules.");
  auto ignoreCopy = rule(std::nullopt, "window", "spam");
  ignoreCopy.id = first.id;
  EXPECT_EQ(test::errorMessage([&] { save(ignoreCopy); }, Kind::conflict),
            "An identical ignore rule already exists. Review it in Timeline → Rules.");
  EXPECT_EQ(rows("SELECT keyword FROM focus_rules WHERE id = '" + first.id + "'"), "[[\"Invoice\"]]");
  EXPECT_NE(ignoring.id, first.id);
}

}  // namespace
}  // namespace pendrel
