// The Integrations page over a model whose state a test sets and whose commands a scripted runner answers, a
// recorder with Chrome state a test sets, and a desktop that records what it was asked to open.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/ui/settings/integrations_page.h"
#include "tests/app/model/core/snapshot_cache_support.h"
#include "tests/app/model/fake_ledger_runner.h"
#include "tests/app/process_events_until.h"
#include "tests/app/ui/settings/widgets/settings_fixture.h"
#include "tests/support/temp_folder.h"

namespace pendrel::test {

struct IntegrationsModel : LedgerModel {
  using LedgerModel::LedgerModel;
  using LedgerModel::display;
  using LedgerModel::setBusy;
  using LedgerModel::setGitHubLogin;
  using LedgerModel::setGitHubStatus;
  using LedgerModel::setOpenRouterConnected;
  using LedgerModel::setOpenRouterMessage;
  using LedgerModel::setProviderUsageMessages;
  using LedgerModel::setTogglConnected;
  using LedgerModel::setTogglKeychainMessage;
  using LedgerModel::setTogglProjects;
};

struct ChromeRecorder : SettingsRecorder {
  using FocusRecorder::setChromeExtensionReply;
  using FocusRecorder::setChromeProfileCatalog;
  using FocusRecorder::setChromeProfileClients;
  using FocusRecorder::setChromeSetup;
  using FocusRecorder::setReady;
};

class IntegrationsFixture : public ::testing::Test {
 protected:
  QApplication& app = freshApplication();
  TempFolder folder;
  FakeSnapshotCommand snapshotCommand{"UTC"};
  BuildThreads threads;
  FakeLedgerRunner runner;
  ChromeRecorder recorder;
  IntegrationsModel model{std::make_shared<LedgerSnapshots>(folder.write("ledger.sqlite3", "a ledger"),
                                                            folder / "cache", snapshotCommand.runner(),
                                                            threads.launch()),
                          runner.runner(), nullptr};
  // What the page asked of the window and the desktop.
  std::vector<std::string> requests;
  std::vector<std::string> opened;
  std::vector<std::string> revealed;
  int hostChecks = 0;
  bool hostRunning = false;

  ~IntegrationsFixture() override { Ledger::waitForAll(); }

  SettingsRequests pageRequests() {
    const auto note = [this](std::string what) { return [this, what] { requests.push_back(what); }; };
    return {
        .editPlan = {},
        .editPrice = {},
        .editBilling = {},
        .manageOpenRouter = note("openrouter"),
        .manageProvider = [this](AIProvider provider) { requests.push_back("credential-" + std::string(rawValue(provider))); },
        .assignProviderKey = [this](AIProvider provider, ProviderUsage::Line line) {
          requests.push_back("key-" + std::string(rawValue(provider)) + "-" + line.id);
        },
        .manageToggl = note("toggl-key"),
        .importToggl = note("toggl-import"),
        .showAgentSetup = note("agent-setup"),
    };
  }

  IntegrationsDesktop desktop() {
    return {.open = [this](const std::string& address) { opened.push_back(address); },
            .reveal = [this](const std::string& path) { revealed.push_back(path); },
            .helperRunning = [this] {
              ++hostChecks;
              return hostRunning;
            },
            .extensionFolder = folder / "Chrome Extension"};
  }

  std::unique_ptr<IntegrationsPage> makePage() {
    auto page = std::make_unique<IntegrationsPage>(model, recorder, pageRequests(), desktop());
    page->resize(632, 2400);
    page->show();
    return page;
  }

  void show(const Snapshot& snapshot) { model.display(std::make_shared<Snapshot>(snapshot)); }

  // Waits for the commands answered meanwhile.
  static void settle() { processEventsUntil([] { return false; }, 30); }

  // The github status calls so far.
  std::size_t gitHubChecks() const { return runner.callsOf({"github", "status"}).size(); }
};

// Every text the widget shows now, in layout order.
inline std::vector<std::string> shownTexts(const QWidget* root) {
  std::vector<std::string> texts;
  for (const QLabel* label : root->findChildren<QLabel*>()) {
    if (label->isVisibleTo(root) && !label->text().isEmpty()) texts.push_back(label->text().toStdString());
  }
  for (const QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
    if (button->isVisibleTo(root) && !button->text().isEmpty()) texts.push_back(button->text().toStdString());
  }
  return texts;
}

inline bool shows(const QWidget* root, const std::string& text) {
  const auto texts = shownTexts(root);
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The shown button with that title; nothing when there is none.
inline QAbstractButton* button(const QWidget* root, const QString& title) {
  for (QAbstractButton* found : root->findChildren<QAbstractButton*>()) {
    if (found->isVisibleTo(root) && found->text() == title) return found;
  }
  return nullptr;
}

}  // namespace pendrel::test
