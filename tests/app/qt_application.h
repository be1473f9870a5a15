// The one offscreen application of a widget test program, with its user settings in a fresh folder.
#pragma once

#include <QApplication>
#include <QSettings>
#include <cstdlib>

#include "tests/support/temp_folder.h"

namespace pendrel::test {

// Made on first use; the settings folder is the same for every test of the
// program, so tests that read settings clear them first. The default ledger
// and the cache folder lie in a fresh folder too, so a window that loads its
// snapshot never touches the account's own.
inline QApplication& application() {
  static TempFolder config;
  static QApplication* app = [] {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    ::setenv("PENDREL_DB", (config / "ledger.sqlite3").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (config / "cache").c_str(), 1);
    static int argc = 1;
    static char name[] = "quillfen-test";
    static char* argv[] = {name, nullptr};
    auto* made = new QApplication(argc, argv);
    QApplication::setOrganizationName("velmorrow");
    QApplication::setApplicationName("Quillfen");
    return made;
  }();
  return *app;
}

// The application, with empty user settings.
inline QApplication& freshApplication() {
  QApplication& app = application();
  QSettings().clear();
  QSettings().sync();
  return app;
}

}  // namespace pendrel::test
