// The recorder's Chrome profile catalogue (discovery, import, the dialog) and its mapping and detail settings,
// through the real runner on a temporary ledger and a temporary home folder.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "app/model/core/ledger.h"
#include "app/recorder/core/focus_block.h"
#include "app/runner/ledger_runner.h"
#include "core/all/core.h"
#include "core/cli/runner.h"
#include "core/engine/ledger/database.h"
#include "tests/app/qt_application.h"
#include "tests/app/recorder/test_recorder.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using Catalog = ChromeProfile::Catalog;

std::string localState(const std::string& infoCache) {
  return R"({"profile": {"info_cache": )" + infoCache + "}}";
}
const std::string chromeProfiles = localState(R"({"Default": {"name": "Work"}, "Profile 1": {"name": "Home"}})");
const std::string chosenProfiles = localState(R"({"Profile 2": {"name": "Clients"}})");
const Catalog fromChrome{{{"Profile 1", "Home", {"Home"}}, {"Default", "Work", {"Work"}}}, false};
const Catalog chosen{{{"Profile 2", "Clients", {"Clients"}}}, true};

class ChromeSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CLI::run({"init", "--timezone", "UTC"}, std::nullopt, {{"PENDREL_DB", ledger}}, Core::operations());
    CLI::run({"client", "save", "Acme Corp"}, std::nullopt, {{"PENDREL_DB", ledger}}, Core::operations());
  }
  std::string chromeFolder() const { return home / ".config/google-chrome"; }
  void writeChromeProfiles() const { home.write(".config/google-chrome/Local State", chromeProfiles); }
  std::string writeChosen(std::string_view name = "Local State") const {
    return home.write("Downloads/" + std::string(name), chosenProfiles);
  }
  static QFileDialog* openDialog() {
    QFileDialog* found = nullptr;
    const bool shown = QTest::qWaitFor([&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) found = dialog;
      }
      return found != nullptr;
    });
    return shown ? found : nullptr;
  }
  // Types the file's path into the dialog's name field and confirms, as a person would.
  static void choose(QFileDialog* dialog, const std::string& file) {
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(file));
    EXPECT_EQ(dialog->selectedFiles(), QStringList{QString::fromStdString(file)});
    QMetaObject::invokeMethod(dialog, "accept");
  }

  QApplication& application = test::freshApplication();
  test::TempFolder home;
  test::ScopedVariable homeVariable{"HOME", home.path()};
  test::ScopedVariable config{"XDG_CONFIG_HOME", home / ".config"};
  test::ScopedVariable data{"XDG_DATA_HOME", home / ".local/share"};
  std::string ledger = home / "ledger.db";
  test::ScopedVariable database{"PENDREL_DB", ledger};
  test::TestRecorder recorder;
};

TEST_F(ChromeSettingsTest, ADiscoveryPublishesOnlyWhatChanged) {
  QSignalSpy published(&recorder, &FocusRecorder::chromeProfileCatalogChanged);
  writeChromeProfiles();
  test::failureOf(recorder.refreshChromeProfiles());
  EXPECT_EQ(recorder.chromeProfileCatalog(), fromChrome);
  EXPECT_EQ(recorder.chromeProfileName("Default"), "Work");
  EXPECT_EQ(recorder.chromeProfileName("Profile 7"), "Profile 7");
  test::failureOf(recorder.refreshChromeProfiles());
  EXPECT_EQ(published.count(), 1);

  // Without Chrome's file and without an import: nothing, and the import is offered.
  std::filesystem::remove(chromeFolder() + "/Local State");
  test::failureOf(recorder.refreshChromeProfiles());
  EXPECT_EQ(recorder.chromeProfileCatalog(), (Catalog{{}, true}));
  EXPECT_EQ(published.count(), 2);
}

TEST_F(ChromeSettingsTest, ADiscoveryEndingAfterAnImportLeavesTheImportedProfiles) {
  writeChromeProfiles();
  // Every thread that discovers is held, so the discovery ends only after the import.
  QThreadPool& pool = Ledger::threads(Ledger::Pool::background);
  QSemaphore held;
  for (int thread = 0; thread < pool.maxThreadCount(); ++thread) pool.start([&held] { held.acquire(); });
  const QFuture<void> refresh = recorder.refreshChromeProfiles();
  EXPECT_EQ(test::failureOf(recorder.importChromeProfiles(writeChosen())), "");
  EXPECT_EQ(recorder.chromeProfileCatalog(), chosen);
  EXPECT_FALSE(refresh.isFinished());

  QSignalSpy published(&recorder, &FocusRecorder::chromeProfileCatalogChanged);
  held.release(pool.maxThreadCount());
  test::failureOf(refresh);
  EXPECT_EQ(recorder.chromeProfileCatalog(), chosen);
  EXPECT_EQ(published.count(), 0);
  // A discovery begun after the import reads Chrome's own file again.
  test::failureOf(recorder.refreshChromeProfiles());
  EXPECT_EQ(recorder.chromeProfileCatalog(), fromChrome);
}

TEST_F(ChromeSettingsTest, ImportsOneAtATimeAndAFailureChangesNothing) {
  QSignalSpy published(&recorder, &FocusRecorder::chromeProfileCatalogChanged);
  const QFuture<void> first = recorder.importChromeProfiles(writeChosen());
  const QFuture<void> second = recorder.importChromeProfiles(writeChosen());
  EXPECT_TRUE(second.isFinished());
  EXPECT_EQ(test::failureOf(first), "");
  EXPECT_EQ(published.count(), 1);
  EXPECT_EQ(recorder.chromeProfileCatalog(), chosen);

  EXPECT_EQ(test::failureOf(recorder.importChromeProfiles(writeChosen("Local State.json"))),
            "Choose the Local State file in the Google Chrome folder.");
  EXPECT_EQ(test::failureOf(recorder.importChromeProfiles(home.write("Other/Local State", "{}"))),
            "Choose Chrome’s Local State file. It contains the profile list.");
  EXPECT_EQ(recorder.chromeProfileCatalog(), chosen);
  EXPECT_EQ(published.count(), 1);
  // The same profiles again are published again.
  EXPECT_EQ(test::failureOf(recorder.importChromeProfiles(writeChosen())), "");
  EXPECT_EQ(published.count(), 2);
  // What was imported is what a discovery finds while Chrome's own file is missing.
  EXPECT_EQ(ChromeProfile::discover(home.path()), chosen);
}

TEST_F(ChromeSettingsTest, TheDialogOpensInChromesFolderWithoutBlockingAndImportsTheChosenFile) {
  std::filesystem::create_directories(chromeFolder());
  const std::string file = writeChosen();
  const QFuture<void> choosing = recorder.chooseChromeProfiles();
  QFileDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(choosing.isFinished());
  EXPECT_EQ(dialog->windowTitle(), "Import Chrome profiles");
  auto* message = dialog->findChild<QLabel*>("message");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), "Choose Chrome’s Local State file to import profile names and IDs.");
  EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Import profiles");
  EXPECT_EQ(dialog->directory().absolutePath().toStdString(), chromeFolder());
  EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
  EXPECT_TRUE(dialog->nameFilters().join("").contains("*"));
  choose(dialog, file);
  EXPECT_EQ(test::failureOf(choosing), "");
  EXPECT_EQ(recorder.chromeProfileCatalog(), chosen);
}

TEST_F(ChromeSettingsTest, CancellingTheDialogIsNoFailureAndAWrongFileIs) {
  QSignalSpy published(&recorder, &FocusRecorder::chromeProfileCatalogChanged);
  QFuture<void> choosing = recorder.chooseChromeProfiles();
  QFileDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->reject();
  EXPECT_EQ(test::failureOf(choosing), "");
  EXPECT_EQ(published.count(), 0);

  const std::string wrong = writeChosen("Preferences");
  choosing = recorder.chooseChromeProfiles();
  dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  choose(dialog, wrong);
  EXPECT_EQ(test::failureOf(choosing), "Choose the Local State file in the Google Chrome folder.");
  EXPECT_EQ(published.count(), 0);
}

TEST_F(ChromeSettingsTest, MappingsAndDetailKeepingReachTheLedgerAndComeBackAsTheConfiguration) {
  EXPECT_EQ(test::failureOf(recorder.setChromeProfileClient("Acme Corp", "Profile 1")), "");
  EXPECT_EQ(recorder.chromeProfileClients(), (std::map<std::string, std::string>{{"Profile 1", "Acme Corp"}}));
  EXPECT_NE(test::failureOf(recorder.setChromeProfileClient("Acme Corp", "-x")), "");
  EXPECT_EQ(recorder.chromeProfileClients().size(), 1u);
  EXPECT_EQ(test::failureOf(recorder.setChromeProfileClient(std::nullopt, "Profile 1")), "");
  EXPECT_TRUE(recorder.chromeProfileClients().empty());

  EXPECT_EQ(test::failureOf(recorder.setSlackWorkspaceClient(std::nullopt, "T0123", "Acme HQ", "Acme Corp")), "");
  ASSERT_EQ(recorder.slackWorkspaceClients().size(), 1u);
  const SlackWorkspaceClient mapping = recorder.slackWorkspaceClients().front();
  EXPECT_EQ(mapping.desktopName, "Acme HQ");
  EXPECT_EQ(test::failureOf(recorder.setSlackWorkspaceClient(mapping.id, std::nullopt, std::nullopt, std::nullopt)), "");
  EXPECT_TRUE(recorder.slackWorkspaceClients().empty());

  EXPECT_EQ(test::failureOf(recorder.setKeepDetails(true)), "");
  EXPECT_TRUE(recorder.keepDetails());
  EXPECT_EQ(test::failureOf(recorder.setKeepDetails(false)), "");
  EXPECT_FALSE(recorder.keepDetails());
}

TEST_F(ChromeSettingsTest, DeletingDetailsEmptiesThemAndLeavesThePublishedStateAlone) {
  CLI::run({"focus", "details", "--state", "on"}, std::nullopt, {{"PENDREL_DB", ledger}}, Core::operations());
  const auto start = std::chrono::system_clock::now() - std::chrono::hours(2);
  FocusBlock block{.app = {"com.example.editor", "Editor"}, .start = start, .end = start + std::chrono::minutes(5),
                   .closed = true};
  block.details[ActivityDetail{"Notes", ""}] = std::chrono::minutes(5);
  CLI::run({"focus", "record"}, FocusBlock::document({block}), {{"PENDREL_DB", ledger}}, Core::operations());
  const auto details = [&] { return *(*Database(ledger).first("SELECT count(*) AS n FROM focus_details"))["n"].intValue(); };
  ASSERT_EQ(details(), 1);

  QSignalSpy keep(&recorder, &FocusRecorder::keepDetailsChanged);
  EXPECT_EQ(test::failureOf(recorder.deleteDetails()), "");
  EXPECT_EQ(details(), 0);
  EXPECT_EQ(keep.count(), 0);
  // Failures reach the caller: here the ledger is a folder.
  const test::ScopedVariable broken{"PENDREL_DB", home.path()};
  EXPECT_NE(test::failureOf(recorder.deleteDetails()), "");
}

}  // namespace
}  // namespace pendrel
