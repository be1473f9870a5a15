// SettingsTab: the settings window's page, kept in the user settings, with a signal on every change.
#pragma once

#include <QObject>
#include <QString>

namespace pendrel {

// The one writer of the "settingsTab" setting: whoever opens the settings
// window on a page writes through it, and an open settings window follows
// `changed`.
class SettingsTab : public QObject {
  Q_OBJECT

 public:
  // The process's store; made on first use, after the application has its names.
  static SettingsTab& shared();

  // The page's raw value, "General" when none was stored.
  QString value() const;
  // Stores the page; a value equal to the stored one emits nothing.
  void set(const QString& page);

 signals:
  void changed(const QString& page);

 private:
  SettingsTab() = default;
};

}  // namespace pendrel
