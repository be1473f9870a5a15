// ForegroundApp: display names and equality.
#include "app/recorder/core/foreground_app.h"

#include "app/recorder/core/rule_text.h"
#include "core/platform/app_identity.h"

namespace pendrel {

std::string ForegroundApp::displayName() const { return displayName(name, id); }

std::string ForegroundApp::displayName(std::string_view name, const std::optional<std::string>& bundleID) {
  if (bundleID && *bundleID == AppIdentity::codex) return "Codex";
  return std::string(name);
}

bool operator==(const ForegroundApp& a, const ForegroundApp& b) {
  return RuleText::same(a.id, b.id) && RuleText::same(a.name, b.name);
}

}  // namespace pendrel
