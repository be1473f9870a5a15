// BrowserExtensionCard: the browser extension card: the tab bridge's state or its set-up steps, then the Chrome
// profile clients.
#pragma once

#include <string>
#include <vector>

#include "app/ui/settings/integrations_parts.h"

namespace pendrel {

class ChromeProfileClientSettings;
class FocusRecorder;
class LedgerModel;

// Follows the recorder's bridge state and whether a tab host was found,
// which only the page's check on show and "Check again" read; there is no
// polling. Stays enabled while the model is busy.
class BrowserExtensionCard : public RebuiltIntegrationCard {
  Q_OBJECT

 public:
  BrowserExtensionCard(LedgerModel& model, FocusRecorder& recorder, IntegrationsDesktop desktop,
                       QWidget* parent = nullptr);

  bool helperRunning() const { return helperRunning_; }
  // Asks once, synchronously, whether a tab host runs, and shows the answer.
  void checkAgain();
  // Shows the extension folder when something is there; else does nothing.
  void revealChromeExtension();
  ChromeProfileClientSettings* profiles() const { return profiles_; }

 private:
  void redraw();

  LedgerModel& model_;
  FocusRecorder& recorder_;
  IntegrationsDesktop desktop_;
  bool helperRunning_ = false;
  ChromeProfileClientSettings* profiles_;
};

}  // namespace pendrel
