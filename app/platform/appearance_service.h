// AppearanceService: whether the windows draw in the dark or the light appearance, following the desktop's setting.
#pragma once

#include <QObject>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QVariant>
#include <optional>

namespace pendrel {

// The desktop's colour-scheme preference comes from the XDG desktop portal's
// "org.freedesktop.appearance" "color-scheme" setting (1 prefers dark, 2 light),
// read without waiting, and follows its changes; without a preference or a
// portal the lightness of the desktop's palette at creation decides, and
// without a session bus the appearance is light.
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
  // The portal's first answer is still awaited.
  bool reading() const { return reading_; }

  // Fixes the appearance whatever the desktop says; nothing follows the desktop again.
  void force(std::optional<bool> dark);

 signals:
  // The appearance switched; every window should repaint.
  void changed(bool dark);
  // The portal's first answer came back, or its time ran out.
  void portalRead();

 private slots:
  void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

 private:
  void follow(bool dark);
  static std::optional<bool> fromPortal(const QVariant& value);

  bool dark_ = false;
  // Whether the desktop's palette was dark when the service was made.
  bool paletteDark_ = false;
  bool reading_ = false;
  std::optional<bool> forced_;
};

}  // namespace pendrel
