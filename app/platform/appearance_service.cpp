// The appearance from the desktop portal over the session bus, the palette, or the environment.
#include "app/platform/appearance_service.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace pendrel {

namespace {

const char* const portalService = "org.freedesktop.portal.Desktop";
const char* const portalPath = "/org/freedesktop/portal/desktop";
const char* const settingsInterface = "org.freedesktop.portal.Settings";
const char* const appearanceGroup = "org.freedesktop.appearance";
const char* const colorSchemeKey = "color-scheme";

bool paletteIsDark() {
  const QPalette palette = QGuiApplication::palette();
  return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

// The portal wraps the value once more in a variant when answering Read.
QVariant unwrapped(QVariant value) {
  while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
    value = value.value<QDBusVariant>().variant();
  }
  return value;
}

}  // namespace

AppearanceService& AppearanceService::shared() {
  static AppearanceService* appearance = new AppearanceService(QDBusConnection::sessionBus());
  return *appearance;
}

AppearanceService::AppearanceService(QDBusConnection bus) {
  const QByteArray fixed = qgetenv("QUILLFEN_APPEARANCE");
  if (fixed == "dark" || fixed == "light") {
    forced_ = fixed == "dark";
    return;
  }
  if (!bus.isConnected()) return;
  // Matched by path and interface, not by the portal's name, whose owner the
  // bus library would otherwise have to learn first and might miss.
  bus.connect(QString(), portalPath, settingsInterface, "SettingChanged", this,
              SLOT(settingChanged(QString,QString,QDBusVariant)));
  QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, "Read");
  read << QString(appearanceGroup) << QString(colorSchemeKey);
  // A portal that does not answer soon must not hold up the first window.
  const QDBusReply<QVariant> reply = bus.call(read, QDBus::Block, 2000);
  const std::optional<bool> preferred = reply.isValid() ? fromPortal(reply.value()) : std::nullopt;
  dark_ = preferred.value_or(paletteIsDark());
}

std::optional<bool> AppearanceService::fromPortal(const QVariant& value) {
  const QVariant scheme = unwrapped(value);
  bool ok = false;
  const uint number = scheme.toUInt(&ok);
  if (!ok || (number != 1 && number != 2)) return std::nullopt;
  return number == 1;
}

void AppearanceService::settingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
  if (group != appearanceGroup || key != colorSchemeKey) return;
  follow(fromPortal(value.variant()).value_or(paletteIsDark()));
}

void AppearanceService::follow(bool dark) {
  const bool before = this->dark();
  dark_ = dark;
  if (this->dark() != before) emit changed(this->dark());
}

void AppearanceService::force(std::optional<bool> dark) {
  const bool before = this->dark();
  forced_ = dark;
  if (this->dark() != before) emit changed(this->dark());
}

}  // namespace pendrel
