// The appearance from the desktop portal over the session bus, the palette, or the environment.
#include "app/platform/appearance_service.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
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
  // The desktop's own palette, before the application sets one from the theme.
  paletteDark_ = paletteIsDark();
  dark_ = paletteDark_;
  if (!bus.isConnected()) {
    dark_ = false;
    return;
  }
  // Matched by path and interface, not by the portal's name, whose owner the
  // bus library would otherwise have to learn first and might miss.
  bus.connect(QString(), portalPath, settingsInterface, "SettingChanged", this,
              SLOT(settingChanged(QString,QString,QDBusVariant)));
  QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, "Read");
  read << QString(appearanceGroup) << QString(colorSchemeKey);
  // The answer comes back through the event loop: a slow portal never holds up the GUI thread, and one that does
  // not answer within its time leaves the palette's choice.
  reading_ = true;
  auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
  connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusPendingReply<QVariant> reply = *call;
    reading_ = false;
    if (reply.isValid()) {
      if (const auto preferred = fromPortal(reply.value())) follow(*preferred);
    }
    emit portalRead();
  });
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
  follow(fromPortal(value.variant()).value_or(paletteDark_));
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
