// Reading and writing the collapsed sidebar groups.
#include "app/ui/main/sidebar_expansion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

#include "app/navigation/settings_keys.h"

namespace pendrel::SidebarExpansion {

namespace {

QString settingsKey() {
  return QString::fromUtf8(SettingsKeys::collapsedSidebarGroups.data(),
                           qsizetype(SettingsKeys::collapsedSidebarGroups.size()));
}

}  // namespace

std::set<QString> collapsedGroups() {
  const QJsonDocument document = QJsonDocument::fromJson(QSettings().value(settingsKey()).toByteArray());
  if (!document.isArray()) return {};
  std::set<QString> ids;
  for (const QJsonValue& value : document.array()) {
    if (!value.isString()) return {};
    ids.insert(value.toString());
  }
  return ids;
}

bool expanded(const std::string& id) { return !collapsedGroups().contains(QString::fromStdString(id)); }

void setExpanded(const std::string& id, bool expanded) {
  std::set<QString> ids = collapsedGroups();
  if (expanded) {
    ids.erase(QString::fromStdString(id));
  } else {
    ids.insert(QString::fromStdString(id));
  }
  QJsonArray array;
  for (const QString& each : ids) array.append(each);
  QSettings().setValue(settingsKey(), QJsonDocument(array).toJson(QJsonDocument::Compact));
}

}  // namespace pendrel::SidebarExpansion
