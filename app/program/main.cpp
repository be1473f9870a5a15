// Quillfen: starts the application with its one recorder and model, and opens the main window.
#include <QApplication>
#include <QDBusConnection>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/model/core/agent_chat_enricher.h"
#include "app/model/core/agent_chat_metadata.h"
#include "app/platform/graphical_session.h"
#include "app/platform/session_bus_check.h"
#include "app/program/latency_probe.h"
#include "app/program/layout_probe.h"
#include "app/program/pendrel_app.h"
#include "app/program/pendrel_lifecycle.h"
#include "app/program/single_instance.h"
#include "app/ui/kit/app_icon.h"
#include "app/ui/kit/emoji_font.h"
#include "app/update/release_info.h"
#include "core/platform/free_memory.h"

int main(int argc, char** argv) {
  // Answered before Qt starts, so no display is needed.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    return std::puts(pendrel::Release::runningVersion().c_str()) < 0;
  }
  // Qt's platform plugin would abort without a display; this says why instead.
  const auto platform = pendrel::GraphicalSession::platform();
  if (!platform) {
    std::fprintf(stderr, "%s\n", pendrel::GraphicalSession::missingMessage.data());
    return 1;
  }
  // Left to its own list, Qt would try again the entries before this one, and wait for good on a compositor that
  // takes the connection and never answers.
  if (!platform->first) ::setenv("QT_QPA_PLATFORM", platform->name.c_str(), 1);
  // Every user of the session bus (this start's claim, Qt's tray and menus, the keychain, started programs) would
  // wait its own time-out on a bus that takes connections and keeps silent: such a bus is left before Qt starts.
  pendrel::SessionBusCheck::leaveSilentBus(std::chrono::seconds(1));
  // Snapshot builds free hundreds of MB on pool threads now and then.
  pendrel::FreeMemory::keepHeapEndsSmall();
  QApplication application(argc, argv);
  QApplication::setOrganizationName("velmorrow");
  QApplication::setApplicationName("Quillfen");
  QApplication::setWindowIcon(pendrel::AppIcon::icon());
  pendrel::preferColorEmoji();
  // A second launch in the session raises the first one's window and ends before the ledger is touched.
  pendrel::SingleInstance instance(QDBusConnection::sessionBus());
  if (instance.claim() == pendrel::SingleInstance::Claim::elsewhere) {
    if (instance.activateOwner()) return 0;
    std::fprintf(stderr, "Quillfen is already running but did not answer.\n");
    return 1;
  }
  // Before any snapshot is decoded, so every one carries the agents' chat titles.
  pendrel::AgentChatMetadata::install(pendrel::AgentChatMetadata::enrichFromLocalFiles);
  pendrel::PendrelLifecycle lifecycle;
  lifecycle.quitOnSignals();
  pendrel::PendrelApp app(lifecycle);
  pendrel::LatencyProbe::startIfAsked(&app);
  pendrel::LayoutProbe::startIfAsked(&app);
  QObject::connect(&instance, &pendrel::SingleInstance::activated, &app, [&app] { app.openWindow("main"); });
  // Showing the window starts recording and the model.
  app.openWindow("main");
  application.exec();
  return 0;
}
