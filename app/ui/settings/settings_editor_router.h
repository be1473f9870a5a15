// SettingsEditorRouter: the editor each settings sheet shows, filled from the shown snapshot, and what its save does.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/provider_usage_account.h"
#include "app/ui/settings/core/settings_sheet.h"

class QDialog;
class QWidget;

namespace pendrel {

class CompactSheet;
class LedgerModel;
struct Project;

// The provider sheets are the menu bar's own (the tray panel shows them too);
// the program hands them in, so a window can be tested with sheets that record.
struct ProviderSheets {
  // The credential, or nothing to disconnect.
  using CredentialSave = std::function<void(std::optional<std::string> credential)>;
  // The project (nothing unassigns) and the key's alias.
  using KeySave = std::function<void(std::optional<std::string> project, std::optional<std::string> alias)>;

  std::function<CompactSheet*(LedgerModel& model, AIProvider provider, bool connected, CredentialSave save,
                              QWidget* parent)>
      credential;
  std::function<CompactSheet*(LedgerModel& model, AIProvider provider, const ProviderUsage::Line& key,
                              const std::vector<Project>& projects, KeySave save, QWidget* parent)>
      key;
};

// Every save first closes the sheet, then starts its work on a later turn of
// the event loop and returns. Price, plan and billing saves run their one
// command inside the model's busy action, rebuild the snapshot and show a
// notice; the integration saves call the one model operation that does all
// of that itself. Failures reach the model's error. The agent set-up is not
// routed here.
class SettingsEditorRouter {
 public:
  // `close` clears the window's sheet.
  SettingsEditorRouter(LedgerModel& model, std::function<void()> close, ProviderSheets providers);

  // The sheet's editor over `parent`; nothing where the sheet has no content
  // (the Toggl import without a snapshot or loaded Toggl projects, a provider
  // sheet the program did not hand in, the agent set-up).
  QDialog* editor(const SettingsSheet& sheet, QWidget* parent) const;

 private:
  // Closes the sheet, then runs the work.
  void closeThen(std::function<void()> work) const;

  LedgerModel& model_;
  std::function<void()> close_;
  ProviderSheets providers_;
};

}  // namespace pendrel
