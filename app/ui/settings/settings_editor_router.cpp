// The settings sheets' editors and their saves.
#include "app/ui/settings/settings_editor_router.h"

#include <QTimer>

#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/navigation/editor_inputs.h"
#include "app/ui/editors/billing_sheet.h"
#include "app/ui/editors/busy_hold.h"
#include "app/ui/editors/credential_sheets.h"
#include "app/ui/editors/plan_sheets.h"
#include "app/ui/editors/toggl_import_sheet.h"
#include "app/ui/kit/compact_sheet.h"
#include "app/ui/settings/core/pricing_commands.h"
#include "app/ui/settings/core/settings_editor_inputs.h"
#include "app/ui/settings/pricing_save.h"

namespace pendrel {

SettingsEditorRouter::SettingsEditorRouter(LedgerModel& model, std::function<void()> close, ProviderSheets providers)
    : model_(model), close_(std::move(close)), providers_(std::move(providers)) {}

void SettingsEditorRouter::closeThen(std::function<void()> work) const {
  close_();
  QTimer::singleShot(0, &model_, std::move(work));
}

QDialog* SettingsEditorRouter::editor(const SettingsSheet& sheet, QWidget* parent) const {
  const std::shared_ptr<const Snapshot> shown = model_.snapshot();
  const std::string currency = SettingsEditorInputs::currency(shown.get());
  LedgerModel& model = model_;
  const auto command = [this, &model](PricingCommand save) {
    closeThen([&model, save = std::move(save)] { PricingSave::run(model, save); });
  };
  return std::visit(
      [&](const auto& payload) -> QDialog* {
        using Payload = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<Payload, SettingsSheet::Price>) {
          return priceEditor(
              model, payload.price, currency,
              [command, price = payload.price](std::vector<std::string> values) {
                command(PricingCommands::prices(price, values));
              },
              parent);
        } else if constexpr (std::is_same_v<Payload, SettingsSheet::Plan>) {
          return subscriptionEditor(
              model, payload.plan, currency,
              [command, isNew = !payload.plan](std::string name, std::optional<std::string> monthly,
                                               std::string provider) {
                command(PricingCommands::plan(name, monthly, provider, isNew));
              },
              parent);
        } else if constexpr (std::is_same_v<Payload, SettingsSheet::Billing>) {
          auto* billing = new BillingSheet(
              payload.scope, payload.name, EditorInputs::billing(payload.scope, payload.name, shown.get()),
              [command](std::vector<std::string> arguments) {
                command(PricingCommands::billing(std::move(arguments)));
              },
              parent);
          holdSaveWhileBusy(*billing, model);
          return billing;
        } else if constexpr (std::is_same_v<Payload, SettingsSheet::OpenRouter>) {
          return openRouterKeyEditor(
              model, SettingsEditorInputs::openRouterConnected(model.openRouterConnected(), shown.get()),
              [this, &model](std::optional<std::string> key) {
                closeThen([&model, key] { model.setOpenRouterKey(key); });
              },
              parent);
        } else if constexpr (std::is_same_v<Payload, SettingsSheet::TogglKey>) {
          return togglTokenEditor(
              model, model.togglConnected(),
              [this, &model](std::optional<std::string> token) {
                closeThen([&model, token] { model.setTogglKey(token); });
              },
              parent);
        } else if constexpr (std::is_same_v<Payload, SettingsSheet::TogglImport>) {
          if (!shown || !model.togglProjects()) return nullptr;
          return togglImportEditor(
              model, SettingsEditorInputs::togglSources(*model.togglProjects(), shown->togglAccount), *shown,
              [this, &model](const TogglProject& project, std::string into, std::string start, std::string end) {
                closeThen([&model, project, into, start, end] { model.importToggl(project, into, start, end); });
              },
              parent);
        } else if constexpr (std::is_same_v<Payload, SettingsSheet::ProviderCredential>) {
          if (!providers_.credential) return nullptr;
          const AIProvider provider = payload.provider;
          return providers_.credential(
              model, provider, SettingsEditorInputs::providerConnected(shown.get(), provider),
              [this, &model, provider](std::optional<std::string> credential) {
                closeThen([&model, provider, credential] { model.setProviderCredential(provider, credential); });
              },
              parent);
        } else if constexpr (std::is_same_v<Payload, SettingsSheet::ProviderKey>) {
          if (!providers_.key) return nullptr;
          const AIProvider provider = payload.provider;
          return providers_.key(
              model, provider, payload.line, shown ? shown->projects : std::vector<Project>(),
              [this, &model, provider, keyID = payload.line.id](std::optional<std::string> project,
                                                                std::optional<std::string> alias) {
                closeThen([&model, provider, keyID, project, alias] {
                  model.assignProviderKey(provider, keyID, project, alias);
                });
              },
              parent);
        } else {
          static_assert(std::is_same_v<Payload, SettingsSheet::AgentSetup>);
          return nullptr;
        }
      },
      sheet.value);
}

}  // namespace pendrel
