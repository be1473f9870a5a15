// The four pages' texts.
#include "app/ui/settings/core/settings_section.h"

namespace pendrel::SettingsSections {

namespace {

struct Texts {
  std::string_view raw;
  std::string_view detail;
  std::string_view icon;
  std::string_view summary;
};

const Texts& texts(SettingsSection section) {
  static const std::array<Texts, 4> table = {{
      {"General", "Tracking and startup", "gearshape", "How Quillfen tracks your time, and the permissions it needs."},
      {"Integrations", "Services and agents", "link",
       "Connect the services and agents Quillfen reads from. Keys stay in the keyring."},
      {"Pricing", "Rates and AI costs", "creditcard", "What you bill clients, and what your AI tools cost."},
      {"Privacy", "Your data", "lock.shield", "Where your ledger lives and what leaves this computer."},
  }};
  return table[static_cast<std::size_t>(section)];
}

}  // namespace

std::string_view rawValue(SettingsSection section) { return texts(section).raw; }

std::optional<SettingsSection> parse(std::string_view raw) {
  for (const SettingsSection section : all) {
    if (rawValue(section) == raw) return section;
  }
  return std::nullopt;
}

SettingsSection stored(std::string_view raw) { return parse(raw).value_or(SettingsSection::general); }

std::string_view detail(SettingsSection section) { return texts(section).detail; }

std::string_view icon(SettingsSection section) { return texts(section).icon; }

std::string_view summary(SettingsSection section) { return texts(section).summary; }

}  // namespace pendrel::SettingsSections
