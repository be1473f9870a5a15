// PendrelSettings: the page of one settings section, drawn from the shown snapshot, the model and the recorder.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "app/model/core/billing_records.h"
#include "app/model/core/provider_usage_account.h"
#include "app/navigation/billing_scope.h"
#include "app/ui/settings/core/settings_section.h"
#include "app/ui/settings/privacy_page.h"
#include "app/ui/settings/settings_view_state.h"

namespace pendrel {

class FocusRecorder;
class LedgerModel;
class PlatformPermissions;

// What a page asks the window for: each request only chooses the editor sheet to present.
struct SettingsRequests {
  std::function<void(std::optional<Subscription> plan)> editPlan;
  std::function<void(ModelPrice price)> editPrice;
  std::function<void(BillingEditor::Scope scope, std::string name)> editBilling;
  std::function<void()> manageOpenRouter;
  std::function<void(AIProvider provider)> manageProvider;
  std::function<void(AIProvider provider, ProviderUsage::Line line)> assignProviderKey;
  std::function<void()> manageToggl;
  std::function<void()> importToggl;
  std::function<void()> showAgentSetup;
};

// What the pages reach on the desktop; both outlive every page.
struct SettingsDesktop {
  PlatformPermissions& permissions;
  PrivacyPage::Reveal reveal;
};

// Made anew for each page shown, so a page's own state starts afresh but for
// what `state`, which the window keeps, holds. Its parts follow the model's
// and the recorder's signals and keep no copies.
// General holds the tracking permissions, Integrations the outside connections,
// Pricing what is billed and what AI tools cost, Privacy the ledger and activity details.
class PendrelSettings : public QWidget {
  Q_OBJECT

 public:
  // Needs a shown snapshot.
  PendrelSettings(LedgerModel& model, FocusRecorder& recorder, SettingsSection section, SettingsRequests requests,
                  SettingsDesktop desktop, SettingsViewState& state, QWidget* parent = nullptr);

  SettingsSection section() const { return section_; }
  const SettingsRequests& requests() const { return requests_; }
  // The section's own content.
  QWidget* content() const { return content_; }

 private:
  QWidget* general(LedgerModel& model, FocusRecorder& recorder, SettingsDesktop& desktop);
  QWidget* integrations(LedgerModel& model, FocusRecorder& recorder, SettingsDesktop& desktop);

  SettingsSection section_;
  SettingsRequests requests_;
  QWidget* content_ = nullptr;
};

}  // namespace pendrel
