// SettingsTab: reads and writes "settingsTab" in the application's QSettings.
#include "app/navigation/settings_tab.h"

#include <QSettings>
#include <string_view>

#include "app/navigation/settings_keys.h"

namespace pendrel {

namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

}  // namespace

SettingsTab& SettingsTab::shared() {
  static SettingsTab* store = new SettingsTab();
  return *store;
}

QString SettingsTab::value() const {
  return QSettings().value(text(SettingsKeys::settingsTab), text(SettingsKeys::defaultSettingsTab)).toString();
}

void SettingsTab::set(const QString& page) {
  if (page == value()) return;
  QSettings().setValue(text(SettingsKeys::settingsTab), page);
  emit changed(page);
}

}  // namespace pendrel
