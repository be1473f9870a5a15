// The welcome screen: its steps and footer, the first project made through the model (or refused, or only closed),
// nothing closing it while it saves, and the permissions step's sources with its one-second read.
#include "app/ui/settings/welcome_screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>

#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/settings/welcome_parts.h"
#include "core/platform/folders.h"
#include "app/recorder/core/chrome_bridge.h"
#include "tests/app/ui/settings/widgets/welcome_fixture.h"
#include "tests/support/scoped_variable.h"

namespace pendrel {
namespace {

using Vector = std::vector<std::string>;

class WelcomeScreenTest : public test::WelcomeFixture {
 protected:
  std::vector<std::string> created;

  std::unique_ptr<WelcomeScreen> makeScreen() {
    auto screen = std::make_unique<WelcomeScreen>(
        model, recorder, [this](const std::string& path) { revealed.push_back(path); },
        [this](const std::string& name) { created.push_back(name); });
    screen->show();
    return screen;
  }
  // The project step with the fields typed.
  std::unique_ptr<WelcomeScreen> filled(const QString& name, const QString& client, const QString& rate) {
    auto screen = makeScreen();
    screen->setStep(WelcomeStep::project);
    screen->nameEdit()->setText(name);
    screen->clientEdit()->setText(client);
    screen->rateEdit()->setText(rate);
    return screen;
  }
  static QString trailingText(WelcomeRow* row) {
    if (!row->trailing()) return {};
    if (auto* label = qobject_cast<QLabel*>(row->trailing())) return label->text();
    if (auto* button = qobject_cast<SheetButton*>(row->trailing())) return button->text();
    return row->trailing()->accessibleName();
  }
};

TEST_F(WelcomeScreenTest, StepsCountInTheFooterWithBackOnlyAfterTheFirst) {
  showSnapshot();
  auto screen = makeScreen();
  EXPECT_EQ(screen->width(), 560);
  struct Case {
    WelcomeStep step;
    QString count, spoken, primary;
    bool back;
  };
  const std::vector<Case> cases = {
      {WelcomeStep::welcome, "1 of 3", "Step 1 of 3", "Continue", false},
      {WelcomeStep::permissions, "2 of 3", "Step 2 of 3", "Continue", true},
      {WelcomeStep::project, "3 of 3", "Step 3 of 3", "Start tracking", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count.toStdString());
    EXPECT_EQ(screen->step(), c.step);
    EXPECT_EQ(screen->countLabel()->text(), c.count);
    EXPECT_EQ(screen->countLabel()->accessibleName(), c.spoken);
    EXPECT_EQ(screen->primaryButton()->text(), c.primary);
    EXPECT_EQ(screen->backButton()->isVisible(), c.back);
    EXPECT_EQ(screen->permissions() != nullptr, c.step == WelcomeStep::permissions);
    EXPECT_GE(screen->content()->height(), 0);
    if (c.step != WelcomeStep::project) QTest::keyClick(screen.get(), Qt::Key_Return);
  }
  screen->backButton()->click();
  EXPECT_EQ(screen->step(), WelcomeStep::permissions);
  screen->backButton()->click();
  EXPECT_EQ(screen->step(), WelcomeStep::welcome);
  // Every symbol the rows draw is bundled.
  for (const QLabel* symbol : screen->findChildren<QLabel*>()) {
    const QString name = symbol->property("symbol").toString();
    if (!name.isEmpty()) {
      EXPECT_TRUE(Symbols::exists(name.toStdString())) << name.toStdString();
    }
  }
}

TEST_F(WelcomeScreenTest, SkipAndEscapeCloseFromAnyStep) {
  showSnapshot();
  for (const WelcomeStep step : {WelcomeStep::welcome, WelcomeStep::permissions, WelcomeStep::project}) {
    for (const bool escape : {false, true}) {
      auto screen = makeScreen();
      screen->setStep(step);
      QSignalSpy finished(screen.get(), &QDialog::finished);
      if (escape) {
        QTest::keyClick(screen.get(), Qt::Key_Escape);
      } else {
        screen->skipButton()->click();
      }
      EXPECT_EQ(finished.count(), 1);
    }
  }
  EXPECT_TRUE(runner.calls.empty());
  EXPECT_TRUE(created.empty());
}

TEST_F(WelcomeScreenTest, TheFirstProjectIsMadeThenNamedOnceTheSnapshotListsIt) {
  showSnapshot();
  listProject("Website redesign");
  auto screen = filled(" Website redesign ", "Acme", "85,5");
  QSignalSpy finished(screen.get(), &QDialog::finished);
  QTest::keyClick(screen->nameEdit(), Qt::Key_Return);
  EXPECT_TRUE(screen->saving());
  EXPECT_FALSE(screen->primaryButton()->isEnabled());
  EXPECT_FALSE(screen->nameEdit()->isEnabled());
  ASSERT_TRUE(test::processEventsUntil([&] { return finished.count() == 1; }));
  EXPECT_EQ(runner.vectors(), (std::vector<Vector>{{"project", "add", "--new-only", "--kind=billable", "--client=Acme",
                                                    "--human-rate=85.5", "--", "Website redesign"}}));
  EXPECT_EQ(created, Vector{"Website redesign"});
  EXPECT_FALSE(screen->saving());
  EXPECT_EQ(model.snapshot()->projects.front().name, "Website redesign");
}

TEST_F(WelcomeScreenTest, AProjectMissingFromTheReloadedSnapshotStillClosesButIsNotNamed) {
  showSnapshot();
  auto screen = filled("Website redesign", "", "");
  QSignalSpy finished(screen.get(), &QDialog::finished);
  screen->primaryButton()->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return finished.count() == 1; }));
  EXPECT_EQ(runner.vectors(),
            (std::vector<Vector>{{"project", "add", "--new-only", "--kind=internal", "--client=Me", "--",
                                  "Website redesign"}}));
  EXPECT_TRUE(created.empty());
}

TEST_F(WelcomeScreenTest, ADuplicateKeepsTheSheetWithItsMessageAndTheFields) {
  showSnapshot();
  runner.fail({"project", "add"}, "A project with this name already exists");
  auto screen = filled("Website", "Acme", "90");
  QSignalSpy finished(screen.get(), &QDialog::finished);
  screen->primaryButton()->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return !screen->saving(); }));
  EXPECT_EQ(screen->saveError(), "A project with this name already exists");
  EXPECT_EQ(screen->messageLabel()->text(), "A project with this name already exists");
  EXPECT_TRUE(screen->messageLabel()->isVisible());
  EXPECT_EQ(screen->step(), WelcomeStep::project);
  EXPECT_EQ(screen->nameEdit()->text(), "Website");
  EXPECT_EQ(screen->clientEdit()->text(), "Acme");
  EXPECT_EQ(screen->rateEdit()->text(), "90");
  EXPECT_TRUE(screen->primaryButton()->isEnabled());
  EXPECT_EQ(finished.count(), 0);
  EXPECT_TRUE(created.empty());

  // Pressing again clears the message for the next attempt.
  runner.hold({"project", "add"});
  screen->primaryButton()->click();
  EXPECT_EQ(screen->saveError(), std::nullopt);
  EXPECT_FALSE(screen->messageLabel()->isVisible());
  runner.release();
  ASSERT_TRUE(test::processEventsUntil([&] { return !screen->saving(); }));
  EXPECT_EQ(runner.vectors().size(), 2u);
}

TEST_F(WelcomeScreenTest, NothingClosesTheSheetWhileItSaves) {
  showSnapshot();
  runner.hold({"project", "add"});
  // As the main window shows it: the content of a dialog of its own.
  QDialog host;
  auto* layout = new QVBoxLayout(&host);
  auto* screen = new WelcomeScreen(model, recorder, nullptr, [this](const std::string& name) { created.push_back(name); });
  layout->addWidget(screen);
  QObject::connect(screen, &QDialog::finished, &host, &QDialog::close);
  host.show();
  screen->setStep(WelcomeStep::project);
  screen->nameEdit()->setText("Website redesign");
  QSignalSpy finished(screen, &QDialog::finished);
  screen->primaryButton()->click();
  ASSERT_TRUE(screen->saving());
  EXPECT_EQ(host.windowTitle(), "Welcome to Quillfen");

  QTest::keyClick(screen->nameEdit(), Qt::Key_Escape);
  QTest::keyClick(&host, Qt::Key_Escape);
  QTest::keyClick(&host, Qt::Key_Return);
  screen->reject();
  screen->close();
  host.close();
  EXPECT_TRUE(host.isVisible());
  EXPECT_TRUE(screen->isVisible());
  EXPECT_EQ(finished.count(), 0);
  EXPECT_EQ(runner.vectors().size(), 1u);
  screen->setStep(WelcomeStep::welcome);
  EXPECT_EQ(screen->step(), WelcomeStep::project);

  runner.release();
  ASSERT_TRUE(test::processEventsUntil([&] { return finished.count() == 1; }));
  EXPECT_FALSE(host.isVisible());

  // Once it is done, the host's own Escape closes it as Skip.
  auto* again = new WelcomeScreen(model, recorder, nullptr);
  layout->addWidget(again);
  QObject::connect(again, &QDialog::finished, &host, &QDialog::close);
  host.show();
  QSignalSpy skipped(again, &QDialog::finished);
  QTest::keyClick(&host, Qt::Key_Escape);
  EXPECT_EQ(skipped.count(), 1);
}

TEST_F(WelcomeScreenTest, ABlankNameOnlyCloses) {
  showSnapshot();
  auto screen = filled("  \n", "Acme", "abc x");
  EXPECT_FALSE(screen->primaryButton()->isEnabled()) << "an invalid rate holds even without a name";
  screen->rateEdit()->clear();
  QSignalSpy finished(screen.get(), &QDialog::finished);
  screen->primaryButton()->click();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_TRUE(runner.calls.empty());
}

TEST_F(WelcomeScreenTest, AnInvalidRateShowsTheHintAndRunsNothing) {
  showSnapshot();
  auto screen = filled("Website redesign", "Acme", "85.555");
  EXPECT_TRUE(screen->rateField()->isVisible());
  EXPECT_EQ(screen->rateEdit()->placeholderText(), "USD per hour");
  EXPECT_EQ(screen->messageLabel()->text(), "Enter a rate with up to two decimal places, or leave it blank.");
  EXPECT_TRUE(screen->messageLabel()->isVisible());
  EXPECT_FALSE(screen->primaryButton()->isEnabled());
  screen->startTracking();
  EXPECT_FALSE(screen->saving());
  EXPECT_TRUE(runner.calls.empty());
  // The self client takes no rate: the field and the hint go.
  screen->clientEdit()->setText("Me");
  EXPECT_FALSE(screen->rateField()->isVisible());
  EXPECT_FALSE(screen->messageLabel()->isVisible());
  EXPECT_TRUE(screen->primaryButton()->isEnabled());
}

TEST_F(WelcomeScreenTest, WithoutASnapshotANameCannotBeStarted) {
  auto screen = filled("", "", "");
  EXPECT_EQ(screen->clientEdit()->placeholderText(), "Me");
  EXPECT_TRUE(screen->primaryButton()->isEnabled());
  screen->nameEdit()->setText("Website redesign");
  EXPECT_FALSE(screen->primaryButton()->isEnabled());
  screen->clientEdit()->setText("Acme");
  EXPECT_EQ(screen->rateEdit()->placeholderText(), "EUR per hour");
  showSnapshot();
  EXPECT_TRUE(screen->primaryButton()->isEnabled());
}

TEST_F(WelcomeScreenTest, AgentsFoundWhenTheStepIsShownFromTheEnvironmentsFolders) {
  QLocale::setDefault(QLocale("en_US"));
  test::TempFolder home;
  std::filesystem::create_directories(home / "codex/sessions");
  home.write("opencode/work.db", "");
  test::ScopedVariable homeVariable("HOME", home.path());
  test::ScopedVariable codex("CODEX_HOME", home / "codex");
  test::ScopedVariable opencode("OPENCODE_DB", home / "opencode/work.db");
  test::ScopedVariable claude("CLAUDE_CONFIG_DIR", home / "claude");
  auto screen = makeScreen();
  screen->setStep(WelcomeStep::permissions);
  WelcomeRow* agents = screen->permissions()->agentsRow();
  EXPECT_EQ(screen->permissions()->installedAgents(), (Vector{"Codex", "OpenCode"}));
  EXPECT_EQ(agents->detailLabel()->text(), "Codex and OpenCode");
  EXPECT_EQ(agents->trailing()->accessibleName(), "Found");

  // Found again each time the step comes back.
  std::filesystem::create_directories(home / "claude/projects");
  screen->setStep(WelcomeStep::welcome);
  screen->setStep(WelcomeStep::permissions);
  EXPECT_EQ(screen->permissions()->agentsRow()->detailLabel()->text(), "Codex, Claude Code, and OpenCode");

  std::filesystem::remove_all(home / "codex");
  std::filesystem::remove_all(home / "claude");
  std::filesystem::remove(home / "opencode/work.db");
  screen->setStep(WelcomeStep::project);
  screen->setStep(WelcomeStep::permissions);
  agents = screen->permissions()->agentsRow();
  EXPECT_EQ(agents->detailLabel()->text(), "Local agent history appears as you use your coding tools.");
  EXPECT_EQ(agents->trailing(), nullptr);
}

TEST_F(WelcomeScreenTest, TitlesAreReadEverySecondOnlyWhileTheStepIsShown) {
  desktop->reason = "Activity recording needs an X11 display, and none is reachable.";
  auto screen = makeScreen();
  const int before = desktop->reasonReads;
  screen->setStep(WelcomeStep::permissions);
  WelcomeRow* titles = screen->permissions()->titlesRow();
  EXPECT_EQ(desktop->reasonReads, before + 1) << "read at once on entering";
  EXPECT_EQ(titles->detailLabel()->text(), "Activity recording needs an X11 display, and none is reachable.");
  EXPECT_EQ(trailingText(titles), "Not available");
  EXPECT_FALSE(screen->permissions()->windowTitlesAuthorized());

  // The desktop comes within reach: the next read shows it.
  desktop->reason.reset();
  ASSERT_TRUE(test::processEventsUntil([&] { return screen->permissions()->windowTitlesAuthorized(); }, 3000));
  EXPECT_EQ(titles->trailing()->accessibleName(), "Granted");
  EXPECT_EQ(titles->detailLabel()->text(), "Use window titles to match time to projects.");

  screen->setStep(WelcomeStep::project);
  const int left = desktop->reasonReads;
  test::processEventsUntil([] { return false; }, 2500);
  EXPECT_EQ(desktop->reasonReads, left) << "no reads once the step has gone";
}

TEST_F(WelcomeScreenTest, WebsitesRowFollowsTheBridgeAndShowsTheExtensionFolder) {
  auto screen = makeScreen();
  screen->setStep(WelcomeStep::permissions);
  WelcomeRow* websites = screen->permissions()->websitesRow();
  EXPECT_EQ(trailingText(websites), "Optional");
  recorder.setChromeSetup(ChromeBridge::Setup{ChromeBridge::Setup::Installed{{"Google Chrome"}}});
  auto* show = qobject_cast<SheetButton*>(websites->trailing());
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->text(), "Show extension");
  EXPECT_EQ(show->toolTip(), "Open chrome://extensions, enable Developer mode, and load this folder.");
  show->click();
  EXPECT_EQ(revealed, Vector{ChromeBridge::extensionFolder(homeFolder())});
  recorder.setChromeExtensionReply(std::chrono::system_clock::now());
  EXPECT_EQ(websites->trailing()->accessibleName(), "Connected");
}

TEST_F(WelcomeScreenTest, GitHubRowChecksAndFollowsTheModel) {
  runner.answer({"github", "status"}, R"({"status": "missing"})");
  auto screen = makeScreen();
  screen->setStep(WelcomeStep::permissions);
  WelcomeRow* gitHub = screen->permissions()->gitHubRow();
  EXPECT_EQ(gitHub->detailLabel()->text(), "Check GitHub CLI to connect pull requests.");
  auto* check = qobject_cast<SheetButton*>(gitHub->trailing());
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->text(), "Check");
  EXPECT_EQ(check->accessibleName(), "Check GitHub sign-in");
  check->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return model.gitHubStatus().has_value(); }));
  EXPECT_EQ(gitHub->detailLabel()->text(), "Install GitHub CLI, then run gh auth login in Terminal.");
  EXPECT_EQ(trailingText(gitHub), "Check");

  runner.answer({"github", "status"}, R"({"status": "connected", "login": "ada"})");
  qobject_cast<SheetButton*>(gitHub->trailing())->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return model.gitHubStatus() == GitHubStatus::connected; }));
  EXPECT_EQ(gitHub->detailLabel()->text(), "GitHub CLI is signed in.");
  EXPECT_EQ(gitHub->trailing()->accessibleName(), "Connected");
}

TEST_F(WelcomeScreenTest, EachScreenStartsAfresh) {
  showSnapshot();
  auto first = filled("Website redesign", "Acme", "85");
  auto second = makeScreen();
  EXPECT_EQ(second->step(), WelcomeStep::welcome);
  EXPECT_TRUE(second->nameEdit()->text().isEmpty());
  EXPECT_TRUE(second->clientEdit()->text().isEmpty());
  EXPECT_TRUE(second->rateEdit()->text().isEmpty());
}

}  // namespace
}  // namespace pendrel
