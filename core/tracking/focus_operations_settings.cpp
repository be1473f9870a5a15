// FocusOperations setting rows: the configuration, app and Chrome-profile lookups, client mappings, switches and kept details.
#include <optional>
#include <string>

#include "core/engine/base/installed_apps.h"
#include "core/engine/entry_store.h"
#include "core/engine/base/params.h"
#include "core/engine/ledger/settings.h"
#include "core/engine/base/values.h"
#include "core/platform/folders.h"
#include "core/tracking/chrome_profiles.h"
#include "core/tracking/config.h"
#include "core/tracking/details.h"
#include "core/tracking/focus_operations_rows.h"
#include "core/tracking/rules.h"

namespace pendrel::FocusOperations {
namespace {

// An empty client text means no client: the mapping is cleared.
std::optional<std::string> client(const Params& params) {
  auto text = params.string("client");
  if (text && text->empty()) return std::nullopt;
  return text;
}

JSON getTrackingConfig(const JSON&, Database& db, const OperationContext&) { return Focus::config(db); }

JSON listInstalledApps(const JSON& json, Database&, const OperationContext&) {
  const std::string query = Values::required(Params{json}.string("query"), "App search");
  JSON::Array apps;
  for (const InstalledMacApp& app : InstalledMacApp::catalog()) {
    if (app.matches(query)) apps.push_back(JSON::object({{"name", app.name}, {"app_id", app.id}}));
  }
  return JSON(std::move(apps));
}

JSON listChromeProfiles(const JSON&, Database&, const OperationContext&) {
  JSON::Array profiles;
  for (const ChromeProfile& profile : ChromeProfile::discover(homeFolder()).profiles) {
    profiles.push_back(profile.object());
  }
  return JSON(std::move(profiles));
}

JSON setChromeProfileClient(const JSON& json, Database& db, const OperationContext&) {
  const Params params{json};
  Focus::setChromeProfileClient(db, params.required("profile_id"), client(params));
  return Focus::config(db);
}

JSON setSlackWorkspaceClient(const JSON& json, Database& db, const OperationContext&) {
  const Params params{json};
  Focus::setSlackWorkspaceClient(db, params.string("id"), params.string("workspace"), params.string("desktop_name"),
                                 client(params));
  return Focus::config(db);
}

JSON setTrackingEnabled(const JSON& json, Database& db, const OperationContext&) {
  Store::setSetting(db, "focus_enabled", Params{json}.boolean("enabled") ? "1" : "0");
  return Focus::config(db);
}

JSON setActivityDetails(const JSON& json, Database& db, const OperationContext&) {
  Focus::setKeepDetails(db, Params{json}.boolean("enabled"));
  return Focus::config(db);
}

JSON deleteActivityDetails(const JSON& json, Database& db, const OperationContext&) {
  const Params params{json};
  std::optional<std::int64_t> since, until;
  if (params.has("start") || params.has("end")) {
    const auto range = EntryStore::dayRange(db, params.string("start"), params.string("end"), "week");
    since = range.since;
    until = range.until;
  }
  const std::int64_t deleted = Focus::deleteDetails(db, params.boolean("all"), params.strings("ids"), since, until);
  return JSON::object({{"deleted", deleted}});
}

}  // namespace

std::vector<EngineOperation> settingOperations() {
  return {
      {"get_tracking_config", "Tracking preference, rules and pull request routes.", Effect::read, getTrackingConfig},
      {"list_installed_apps", "Find apps by name or app identifier.", Effect::read, listInstalledApps},
      {"list_chrome_profiles", "List local Google Chrome profile names and IDs.", Effect::read, listChromeProfiles},
      {"set_chrome_profile_client", "Set the fallback client for future Chrome activity in a profile.", Effect::config,
       setChromeProfileClient},
      {"set_slack_workspace_client", "Set the fallback client for future Slack activity in a workspace.",
       Effect::config, setSlackWorkspaceClient},
      {"set_tracking_enabled", "Turn foreground app tracking on or off.", Effect::config, setTrackingEnabled},
      {"set_activity_details", "Keep window titles and page addresses with recorded time, or delete them.",
       Effect::config, setActivityDetails},
      {"delete_activity_details", "Delete kept window titles and page addresses.", Effect::guarded,
       deleteActivityDetails},
  };
}

}  // namespace pendrel::FocusOperations
