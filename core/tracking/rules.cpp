// Focus rule storage: saved-rule objects and saving a rule with its same-condition checks.
#include "core/tracking/rules.h"

#include <vector>

#include "core/platform/full_match.h"
#include "core/engine/base/error.h"
#include "core/engine/ledger/store.h"
#include "core/engine/base/text.h"
#include "core/engine/base/values.h"
#include "core/platform/collation.h"
#include "core/platform/scalar_count.h"
#include "core/platform/unicode.h"
#include "core/platform/uuid.h"
#include "core/tracking/chrome_profiles.h"
#include "core/tracking/rule_values.h"

namespace pendrel::Focus {
namespace {

constexpr std::size_t appIDLimit = 512;
constexpr std::string_view review = " Review it in Timeline → Rules.";

// Keywords and app scopes typed in another letter case or without accents
// mean the same rule. The collator's locale is fixed (root) so that the
// command line and the application always agree, whatever their locales.
bool looselyEqual(std::string_view a, std::string_view b) {
  static const unicode::Collator collator(unicode::Collator::Strength::primary);
  return collator.equal(a, b);
}

bool isWebsite(std::string_view field) { return field == "domain" || field == "url"; }

std::optional<std::string> strippedOrNone(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string stripped = pythonStripped(*text);
  if (stripped.empty()) return std::nullopt;
  return stripped;
}

// The stored Chrome profile of a rule: "chrome:" + a profile id, an
// extension label, or none.
std::optional<std::string> storedChromeProfile(const Rule& rule, const RuleDraft& draft,
                                               const std::optional<std::string>& appID) {
  const auto label = strippedOrNone(draft.chromeProfile);
  const auto profileID = strippedOrNone(draft.chromeProfileID);
  if (!label && !profileID) return std::nullopt;
  const bool website = isWebsite(rule.field);
  if (website && label && profileID) throw EngineError::invalid("Choose a Chrome profile or an extension label");
  if (profileID && !label && (website || (rule.field == "app" && appID))) {
    if (!ChromeProfile::validID(*profileID)) throw EngineError::invalid("Choose an ID from the Chrome profiles list");
    return ChromeProfile::storedID(*profileID);
  }
  if (website && label) {
    if (!fullMatch("[A-Za-z0-9 _-]{1,40}", *label)) {
      throw EngineError::invalid(
          "Use up to 40 letters, numbers, spaces, hyphens, or underscores for the Chrome profile");
    }
    return label;
  }
  throw EngineError::invalid("Choose a domain or URL rule to use a Chrome profile");
}

bool sameOptional(const std::optional<std::string>& a, const std::optional<std::string>& b,
                  bool (*equal)(std::string_view, std::string_view)) {
  if (!a || !b) return !a && !b;
  return equal(*a, *b);
}

bool equalLowerCased(std::string_view a, std::string_view b) {
  return unicode::lowercased(a) == unicode::lowercased(b);
}

// Whether a stored row of the rule's field has the rule's condition.
bool sameCondition(const Row& row, const Rule& rule, const std::optional<std::string>& appID,
                   const std::optional<std::string>& chromeProfile) {
  const std::string keyword = row["keyword"].stringValue().value_or("");
  if (appID) {
    if (row["app_id"].stringValue() != appID) return false;
    if (rule.field == "window" && !looselyEqual(keyword, rule.keyword)) return false;
  } else {
    if (!row["app_id"].isNull()) return false;
    const bool keywordsMatch = isWebsite(rule.field) ? keyword == rule.keyword : looselyEqual(keyword, rule.keyword);
    if (!keywordsMatch || !sameOptional(row["app_scope"].stringValue(), rule.appScope, looselyEqual)) return false;
  }
  return sameOptional(row["chrome_profile"].stringValue(), chromeProfile, equalLowerCased);
}

[[noreturn]] void refuseDiffering(const Row& row) {
  const auto project = row["project"].stringValue();
  if (!project) {
    throw EngineError::conflict(
        "A rule with these conditions already ignores matching time. Edit it in Timeline → Rules.");
  }
  std::string routed = *project;
  if (const auto tag = row["tag"].stringValue()) routed += " · " + *tag;
  throw EngineError::conflict("A rule with these conditions already routes to " + routed +
                              ". Edit it in Timeline → Rules.");
}

}  // namespace

JSON ruleObject(const Row& row) {
  JSON object = row.object();
  if (row["project"].isNull()) object.set("ignore", true);
  if (const auto profileID = ChromeProfile::idFromStored(row["chrome_profile"].stringValue())) {
    object.set("chrome_profile", nullptr);
    object.set("chrome_profile_id", *profileID);
  }
  return object;
}

SavedRule saveRule(Database& db, const RuleDraft& draft) {
  if (draft.project) Store::project(db, *draft.project);
  // Ignore rules never carry a tag.
  const Rule rule = ruleValues(draft.field, draft.keyword, draft.appScope, draft.project ? draft.tag : JSON());

  std::optional<std::string> appID;
  if (draft.appID) {
    appID = Values::required(draft.appID, "App identifier");
    if ((rule.field != "app" && rule.field != "window") || unicode::scalarCount(*appID) > appIDLimit) {
      throw EngineError::invalid("Use an app or window rule with a valid app identifier");
    }
  }
  const std::optional<std::string> chromeProfile = storedChromeProfile(rule, draft, appID);

  if (draft.id && !db.first("SELECT 1 FROM focus_rules WHERE id = ?", {*draft.id})) {
    throw EngineError::notFound("This rule no longer exists");
  }

  std::vector<Row> same;
  for (Row& row : db.query("SELECT * FROM focus_rules WHERE field = ? ORDER BY id", {rule.field})) {
    if (draft.id && row["id"].stringValue() == draft.id) continue;
    if (sameCondition(row, rule, appID, chromeProfile)) same.push_back(std::move(row));
  }
  for (const Row& row : same) {
    if (!pyEqual(row["project"].stringValue(), draft.project) || !pyEqual(row["tag"].stringValue(), rule.tag)) {
      refuseDiffering(row);
    }
  }
  if (!same.empty()) {
    if (!draft.id) return {same.front()["id"].stringValue().value_or(""), false};
    if (draft.project) {
      throw EngineError::conflict("An identical rule already exists for " + *draft.project + "." + std::string(review));
    }
    throw EngineError::conflict("An identical ignore rule already exists." + std::string(review));
  }

  const SQLParameters values = {rule.field, rule.keyword, rule.appScope, rule.tag, draft.project, chromeProfile, appID};
  if (draft.id) {
    SQLParameters edit = values;
    edit.push_back(*draft.id);
    db.execute(
        "UPDATE focus_rules SET field = ?, keyword = ?, app_scope = ?, tag = ?, project = ?, chrome_profile = ?, "
        "app_id = ? WHERE id = ?",
        edit);
    return {*draft.id, false};
  }
  const std::string id = canonicalUUID(UUID::random().text());
  SQLParameters create = {id};
  create.insert(create.end(), values.begin(), values.end());
  db.execute(
      "INSERT INTO focus_rules (id, field, keyword, app_scope, tag, project, chrome_profile, app_id) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      create);
  return {id, true};
}

}  // namespace pendrel::Focus
