// SingleInstance: one running Quillfen per user session, through a well-known name on the session bus.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>
#include <optional>

namespace pendrel {

// The first process of a session owns the bus name and answers Activate of
// the desktop's application interface on its object, which raises its main
// window; a later launch finds the name taken, asks the owner to activate
// and ends. Without a session bus nothing is claimed: a second copy then
// runs and fails at the recorder's own lock, which says so. A bus that does
// not answer the claim within a second counts as none: the start never
// waits longer for it.
class SingleInstance : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

 public:
  static constexpr const char* serviceName = "com.velmorrow.Quillfen";
  static constexpr const char* objectPath = "/com/velmorrow/Quillfen";

  enum class Claim {
    // This process owns the name and answers activations.
    owned,
    // Another process owns it.
    elsewhere,
    // No session bus, the bus refused the name, or it did not answer in time: nothing to go by.
    noBus,
  };

  explicit SingleInstance(QDBusConnection bus, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Claims the name once; later calls give the first answer.
  Claim claim();
  // Asks the name's owner to raise its main window; whether it answered.
  bool activateOwner();

 public slots:
  // The desktop's activation request (a{sv} of platform data, unused here).
  Q_SCRIPTABLE void Activate(const QVariantMap& platformData);

 signals:
  // Another launch asked for the main window.
  void activated();

 private:
  QDBusConnection bus_;
  std::optional<Claim> claim_;
};

}  // namespace pendrel
