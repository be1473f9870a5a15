// The rule sheet's prefill, its submit test and the words of its save and remove.
#include "app/ui/rules/core/rule_form.h"

#include <map>

#include "core/platform/unicode.h"

namespace pendrel {

namespace {

std::string trimmedText(const std::string& text) {
  return std::string(unicode::trimmed(text, unicode::isSpaceOrNewline));
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return unicode::caseFolded(a) == unicode::caseFolded(b);
}

void prefillFromRule(RuleForm& form, const FocusRule& rule, const std::optional<std::string>& initialProject) {
  if (rule.field == "app") {
    form.field = "app";
    form.appName = rule.keyword;
    form.appID = rule.appID;
    form.manualAppName = !rule.appID;
    if (rule.chromeProfileID) form.profileChoice = ProfileChoice::installed(*rule.chromeProfileID);
  } else if (rule.field == "domain" || rule.field == "url") {
    form.field = "website";
    form.website = rule.keyword;
    form.chromeWindow = rule.appScope.value_or("");
    if (rule.chromeProfileID) {
      form.profileChoice = ProfileChoice::installed(*rule.chromeProfileID);
    } else if (rule.chromeProfile) {
      form.profileChoice = ProfileChoice::extensionLabel();
      form.profileLabel = *rule.chromeProfile;
    }
  } else {
    form.field = "window";
    form.windowTitle = rule.keyword;
    form.windowAppID = rule.appID;
    form.windowAppName = rule.appScope ? *rule.appScope : rule.appID.value_or("");
    form.manualWindowAppName = !rule.appID && rule.appScope;
  }
  form.tag = rule.tag.value_or("");
  form.project = rule.project ? *rule.project : initialProject.value_or("");
  form.track = !rule.isIgnored();
}

void prefillFromHints(RuleForm& form, const RuleOpening& opening) {
  form.project = opening.initialProject.value_or("");
  if (const auto& slack = opening.slackHint) {
    if (slack->kind == SlackTrackingContext::ChannelRule::Kind::windowTitle) {
      form.field = "window";
      form.windowTitle = slack->text;
      form.windowAppID = std::string(SlackTrackingContext::desktopAppID);
      form.windowAppName = "Slack";
    } else {
      form.field = "website";
      form.website = slack->text;
    }
    return;
  }
  if (const auto& app = opening.appHint) {
    form.field = "app";
    form.appName = app->appName;
    form.appID = app->appID;
    form.manualAppName = !app->appID;
  }
  if (const auto& tab = opening.tabHint) {
    form.field = "website";
    form.website = tab->address.host;
    form.chromeWindow = !tab->profile && !tab->profileID ? tab->windowName.value_or("") : "";
    if (tab->profileID) {
      form.profileChoice = ProfileChoice::installed(*tab->profileID);
    } else if (tab->profile) {
      form.profileChoice = ProfileChoice::extensionLabel();
      form.profileLabel = *tab->profile;
    }
  }
}

}  // namespace

RuleForm RuleForm::prefilled(const RuleOpening& opening) {
  RuleForm form;
  if (opening.rule) {
    prefillFromRule(form, *opening.rule, opening.initialProject);
  } else {
    prefillFromHints(form, opening);
  }
  return form;
}

Focus::WebsiteCondition RuleForm::condition() const {
  if (field == "app") return {"app", trimmedText(appName)};
  if (field == "website") return Focus::websiteCondition(trimmedText(website));
  return {"window", trimmedText(windowTitle)};
}

bool RuleForm::canSubmit() const {
  return !condition().keyword.empty() && (!track || !project.empty()) &&
         (field != "website" || profileChoice.kind != ProfileChoice::Kind::extensionLabel ||
          !trimmedText(profileLabel).empty());
}

std::vector<std::string> RuleForm::saveWords(const std::optional<FocusRule>& rule) const {
  const Focus::WebsiteCondition saved = condition();
  std::vector<std::string> words{"save-rule", "--field=" + saved.field, "--keyword=" + saved.keyword};
  words.push_back(track ? "--project=" + project : "--ignore");
  if (rule) {
    words.push_back("--id");
    words.push_back(rule->id);
  }
  if (field == "app" && appID) {
    words.push_back("--app-id=" + *appID);
    // An app rule keeps the profile it had; the sheet gives none to a new one.
    if (profileChoice.kind == ProfileChoice::Kind::installed && rule && rule->chromeProfileID == profileChoice.id) {
      words.push_back("--chrome-profile-id=" + profileChoice.id);
    }
  }
  if (field == "window") {
    if (windowAppID) words.push_back("--app-id=" + *windowAppID);
    if (const std::string scope = trimmedText(windowAppName); !scope.empty()) words.push_back("--app-scope=" + scope);
  }
  if (field == "website") {
    if (const std::string window = trimmedText(chromeWindow); !window.empty()) words.push_back("--app-scope=" + window);
    if (profileChoice.kind == ProfileChoice::Kind::extensionLabel) {
      words.push_back("--chrome-profile=" + trimmedText(profileLabel));
    } else if (profileChoice.kind == ProfileChoice::Kind::installed) {
      words.push_back("--chrome-profile-id=" + profileChoice.id);
    }
  }
  if (const std::string trimmedTag = trimmedText(tag); track && !trimmedTag.empty()) {
    words.push_back("--tag=" + trimmedTag);
  }
  return words;
}

std::vector<std::string> removeRuleWords(const FocusRule& rule) { return {"delete-rule", rule.id}; }

std::vector<Project> allRuleProjects(const std::vector<Project>& projects, const std::vector<Project>& made) {
  std::vector<Project> all = projects;
  for (const Project& project : made) {
    bool known = false;
    for (const Project& given : projects) known = known || given.name == project.name;
    if (!known) all.push_back(project);
  }
  return all;
}

std::string ruleProjectLabel(const Project& project) {
  if (project.client && !sameIgnoringCase(project.name, *project.client)) return *project.client + " / " + project.name;
  return project.name;
}

std::vector<std::string> ruleHeaderChips(bool track, const std::string& project, const std::vector<Project>& all) {
  if (!track) return {};
  for (const Project& candidate : all) {
    if (candidate.name != project) continue;
    if (candidate.client && !sameIgnoringCase(candidate.name, *candidate.client)) {
      return {*candidate.client, candidate.name};
    }
    return {candidate.name};
  }
  return {};
}

std::vector<std::vector<ProfileOption>> profileOptions(const std::vector<ChromeProfile>& profiles,
                                                       const ProfileChoice& choice) {
  std::map<std::string, int> sharing;
  for (const ChromeProfile& profile : profiles) ++sharing[unicode::lowercased(profile.name)];
  std::vector<ProfileOption> installed;
  bool chosenListed = false;
  for (const ChromeProfile& profile : profiles) {
    const bool shared = sharing[unicode::lowercased(profile.name)] > 1;
    installed.push_back({ProfileChoice::installed(profile.id), shared ? profile.name + " (" + profile.id + ")" : profile.name});
    chosenListed = chosenListed || profile.id == choice.id;
  }
  if (choice.kind == ProfileChoice::Kind::installed && !chosenListed) {
    installed.push_back({choice, choice.id + " (unavailable)"});
  }
  std::vector<std::vector<ProfileOption>> groups{{{ProfileChoice{}, "Any profile"}}};
  if (!installed.empty()) groups.push_back(std::move(installed));
  groups.push_back({{ProfileChoice::extensionLabel(), "Extension label\u2026"}});
  return groups;
}

}  // namespace pendrel
