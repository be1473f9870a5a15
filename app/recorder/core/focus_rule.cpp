// FocusRule: labels, the application restriction, JSON and equality.
#include "app/recorder/core/focus_rule.h"

#include <utility>

#include "app/recorder/core/foreground_app.h"
#include "app/recorder/core/json_members.h"
#include "app/recorder/core/rule_text.h"
#include "core/platform/unicode.h"

namespace pendrel {
namespace {

// The optional members in their key order.
constexpr std::pair<const char*, std::optional<std::string> FocusRule::*> optionalMembers[] = {
    {"app_scope", &FocusRule::appScope},
    {"tag", &FocusRule::tag},
    {"project", &FocusRule::project},
    {"app_id", &FocusRule::appID},
    {"chrome_profile", &FocusRule::chromeProfile},
    {"chrome_profile_id", &FocusRule::chromeProfileID},
    {"automatic", &FocusRule::automatic},
};

}  // namespace

std::int64_t FocusRule::strength() const {
  if (field == "app" && appID) return chromeProfileID ? 1400 : 700;
  const std::int64_t weight = field == "url" ? 3 : field == "domain" ? 2 : field == "window" ? 1 : 0;
  const std::int64_t qualifiers = (appID ? 2 : appScope ? 1 : 0) + (chromeProfile || chromeProfileID ? 1 : 0);
  return weight * 2000 + qualifiers * 700 + static_cast<std::int64_t>(unicode::graphemeCount(keyword));
}

std::string_view FocusRule::fieldLabel() const {
  if (field == "github") return "GitHub";
  if (field == "window") return "Window title";
  if (field == "domain") return "Domain";
  if (field == "url") return "URL prefix";
  return appID ? "App" : "App name contains";
}

bool FocusRule::appliesToApp(std::string_view name, const std::optional<std::string>& id) const {
  if (appID) return id && RuleText::same(*id, *appID);
  if (!appScope) return true;
  return RuleText::contains(name, *appScope) || RuleText::contains(ForegroundApp::displayName(name, id), *appScope);
}

JSON FocusRule::toJSON() const {
  JSON json = JSON::object({{"id", id}, {"field", field}, {"keyword", keyword}});
  for (const auto& [key, member] : optionalMembers) {
    if (this->*member) json.set(key, *(this->*member));
  }
  return json;
}

FocusRule FocusRule::fromJSON(const JSON& json) {
  JSONMembers::object(json, "A tracking rule");
  FocusRule rule{JSONMembers::string(json, "id"), JSONMembers::string(json, "field"),
                 JSONMembers::string(json, "keyword")};
  for (const auto& [key, member] : optionalMembers) rule.*member = JSONMembers::optionalString(json, key);
  return rule;
}

bool operator==(const FocusRule& a, const FocusRule& b) {
  if (!RuleText::same(a.id, b.id) || !RuleText::same(a.field, b.field) || !RuleText::same(a.keyword, b.keyword)) {
    return false;
  }
  for (const auto& member : optionalMembers) {
    if (!RuleText::sameOptional(a.*member.second, b.*member.second)) return false;
  }
  return true;
}

}  // namespace pendrel
