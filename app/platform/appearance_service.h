// AppearanceService: whether the windows draw in the dark or the light appearance, following the desktop's setting.
#pragma once

#include <QObject>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QVariant>
#include <optional>

namespace pendrel {

// The desktop's colour-scheme preference comes from the XDG desktop portal's
// "org.freedesktop.appearance" "color-scheme" setting (1 prefers dark, 2 light)
// and follows its changes; without a preference or a portal the palette's
// lightness decides, and without a session bus the appearance is light.
// QUILLFEN_APPEARANCE=dark|light in the environment fixes it, for tests and
// screenshots.
class AppearanceService : public QObject {
  Q_OBJECT

 public:
  // The process's one appearance, made on first use in the GUI thread.
  static AppearanceService& shared();

  // Reads the desktop's preference from the portal on `bus` now; the windows use `shared()`.
  explicit AppearanceService(QDBusConnection bus);

  bool dark() const { return forced_.value_or(dark_); }

  // Fixes the appearance whatever the desktop says; nothing follows the desktop again.
  void force(std::optional<bool> dark);

 signals:
  // The appearance switched; every window should repaint.
  void changed(bool dark);

 private slots:
  void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

 private:
  void follow(bool dark);
  static std::optional<bool> fromPortal(const QVariant& value);

  bool dark_ = false;
  std::optional<bool> forced_;
};

}  // namespace pendrel
