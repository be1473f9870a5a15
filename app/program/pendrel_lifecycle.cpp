// The lifecycle object: the order in which the shared recorder and model come to be, and the one way out.
#include "app/program/pendrel_lifecycle.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>

#include "app/program/quit_signals.h"

namespace pendrel {

PendrelLifecycle::PendrelLifecycle(QObject* parent) : QObject(parent) {
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(application, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { commitData(); });
  }
}

PendrelLifecycle::~PendrelLifecycle() = default;

QFuture<void> PendrelLifecycle::requestQuit() {
  if (!quitting_) quitting_ = recorder_.finish().then(this, [] { QCoreApplication::quit(); });
  return *quitting_;
}

void PendrelLifecycle::commitData() { recorder_.deliverPending(); }

void PendrelLifecycle::quitOnSignals() {
  if (signals_) return;
  signals_ = std::make_unique<QuitSignals>();
  connect(signals_.get(), &QuitSignals::received, this, [this] { requestQuit(); });
}

}  // namespace pendrel
