// The settings-window page store: its default, a stored value, and its change signal.
#include "app/navigation/settings_tab.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QStringList>
#include <cstdlib>

#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

QCoreApplication& application() {
  static test::TempFolder config;
  static QCoreApplication* app = [] {
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    static int argc = 1;
    static char name[] = "navigation-test";
    static char* argv[] = {name, nullptr};
    auto* made = new QCoreApplication(argc, argv);
    QCoreApplication::setOrganizationName("velmorrow");
    QCoreApplication::setApplicationName("Quillfen");
    return made;
  }();
  return *app;
}

TEST(SettingsTab, ReadsWritesAndSignalsChanges) {
  application();
  QSettings().clear();
  SettingsTab& tab = SettingsTab::shared();
  QStringList seen;
  const auto connection = QObject::connect(&tab, &SettingsTab::changed, [&seen](const QString& page) { seen << page; });

  EXPECT_EQ(tab.value(), "General");
  tab.set("Integrations");
  tab.set("Integrations");
  EXPECT_EQ(tab.value(), "Integrations");
  EXPECT_EQ(QSettings().value("settingsTab").toString(), "Integrations");
  tab.set("General");
  EXPECT_EQ(seen, (QStringList{"Integrations", "General"}));
  QObject::disconnect(connection);
}

}  // namespace
}  // namespace pendrel
