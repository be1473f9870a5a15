// The sheets' ids.
#include "app/ui/settings/core/settings_sheet.h"

namespace pendrel {

namespace {

template <class... Cases>
struct Overloaded : Cases... {
  using Cases::operator()...;
};
template <class... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

}  // namespace

std::string SettingsSheet::id() const {
  return std::visit(Overloaded{
                        [](const Price&) -> std::string { return "price"; },
                        [](const Plan&) -> std::string { return "subscription"; },
                        [](const ProviderCredential& sheet) {
                          return "credential-" + std::string(rawValue(sheet.provider));
                        },
                        [](const ProviderKey& sheet) {
                          return "key-" + std::string(rawValue(sheet.provider)) + "-" + sheet.line.id;
                        },
                        [](const Billing&) -> std::string { return "billing"; },
                        [](const OpenRouter&) -> std::string { return "openrouter"; },
                        [](const TogglKey&) -> std::string { return "toggl-key"; },
                        [](const TogglImport&) -> std::string { return "toggl-import"; },
                        [](const AgentSetup&) -> std::string { return "agent-setup"; },
                    },
                    value);
}

}  // namespace pendrel
