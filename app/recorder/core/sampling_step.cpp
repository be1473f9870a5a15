// SamplingStep: the foreground application of a tick and the choice between tab read and direct recording.
#include "app/recorder/core/sampling_step.h"

#include "app/recorder/core/focus_session.h"
#include "app/recorder/core/observed_text.h"
#include "core/platform/app_identity.h"
#include "tools/chrome-host/chrome_wire.h"

namespace pendrel::SamplingStep {

std::optional<ForegroundApp> foreground(std::string_view id, std::string_view name) {
  if (id == AppIdentity::loginWindow || id == AppIdentity::screenSaver) return std::nullopt;
  if (name.empty()) return std::nullopt;
  return Observed::app(id.empty() ? name : id, name);
}

bool readsTab(const std::optional<ForegroundApp>& app, bool processKnown, std::chrono::milliseconds idle) {
  return app && processKnown && PendrelChromeWire::isBrowser(app->id) && idle < FocusSession::idleLimit;
}

}  // namespace pendrel::SamplingStep
