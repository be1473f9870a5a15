// The General page: the snooze menu's title, state and items over a test recorder, its texts, and the welcome screen
// it shows again, which calls nothing when made and leaves the main window's "hasSeenWelcome" alone.
#include "app/ui/settings/general_page.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>

#include "app/platform/platform_permissions.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/tracking.h"
#include "app/ui/rules/tracking_permissions.h"
#include "app/ui/settings/welcome_screen.h"
#include "tests/app/ui/settings/widgets/welcome_fixture.h"

namespace pendrel {
namespace {

class GeneralPageTest : public test::WelcomeFixture {
 protected:
  DesktopPermissions permissions{*desktop};
  GeneralPage page{model, recorder, permissions, [this](const std::string& path) { revealed.push_back(path); }};

  GeneralPageTest() { page.show(); }

  std::vector<QString> menuItems() {
    page.snoozeButton()->click();
    std::vector<QString> items;
    for (const QAction* action : page.snoozeMenu()->actions()) {
      if (!action->text().isEmpty()) items.push_back(action->text());
    }
    page.snoozeMenu()->hide();
    return items;
  }
  QStringList texts() const {
    QStringList shown;
    for (const QLabel* label : page.findChildren<QLabel*>()) shown << label->text();
    return shown;
  }
};

TEST_F(GeneralPageTest, SnoozeMenuTitleFollowsSamplingAndWaitsForTheConfiguration) {
  struct Case {
    bool ready, enabled;
    QString title;
  };
  for (const Case& c : std::vector<Case>{{false, true, "Snooze"}, {false, false, "Resume"}, {true, true, "Snooze"},
                                         {true, false, "Resume"}}) {
    SCOPED_TRACE(c.title.toStdString() + (c.ready ? " ready" : " not ready"));
    recorder.setReady(c.ready);
    recorder.setEnabled(c.enabled);
    EXPECT_EQ(page.snoozeButton()->text(), c.title);
    EXPECT_EQ(page.snoozeButton()->isEnabled(), c.ready);
  }
}

TEST_F(GeneralPageTest, MenuOffersTheSnoozesWithoutTheRulesEntryOrOnlyResume) {
  recorder.setReady(true);
  recorder.setEnabled(true);
  EXPECT_EQ(menuItems(), (std::vector<QString>{"Snooze tracking", "For 15 minutes", "For 30 minutes", "For 1 hour",
                                               "For 2 hours", "Until tomorrow"}));
  recorder.snooze(30);
  ASSERT_TRUE(recorder.snoozedUntil().has_value());
  EXPECT_EQ(page.snoozeButton()->text(), "Resume");
  EXPECT_EQ(menuItems(), std::vector<QString>{"Resume tracking now"});
  EXPECT_TRUE(page.statusLabel()->text().startsWith("Snoozed")) << page.statusLabel()->text().toStdString();
}

TEST_F(GeneralPageTest, ExplainsTrackingAndHoldsThePermissionsPanel) {
  const QStringList shown = texts();
  for (const QString expected :
       {"Automatic time tracking", "Permissions and startup",
        "Tracking is always on: Quillfen records the app in the foreground and skips time after two minutes without "
        "input. Snooze it for a while when you need to; it resumes by itself. To leave an app or site out for good, "
        "add a don\u2019t-track rule.",
        "These apply to all tracking. Rules that route time to a project are set on each project\u2019s page, and "
        "every project is also matched by its own name and its client\u2019s name."}) {
    EXPECT_TRUE(shown.contains(expected)) << expected.toStdString();
  }
  EXPECT_EQ(page.permissions()->parentWidget(), &page);
  EXPECT_EQ(page.showWelcomeButton()->text(), "Show Welcome\u2026");
}

TEST_F(GeneralPageTest, ShowWelcomeMakesAFreshScreenThatTouchesNoUserDefault) {
  showSnapshot();
  listProject("Website redesign");
  page.showWelcomeButton()->click();
  ASSERT_TRUE(page.showWelcome());
  QPointer<WelcomeScreen> first = page.welcome();
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->step(), WelcomeStep::welcome);
  EXPECT_TRUE(runner.calls.empty()) << "making the screen runs nothing";
  first->setStep(WelcomeStep::project);
  first->nameEdit()->setText("Draft");
  first->skipButton()->click();
  EXPECT_FALSE(page.showWelcome());
  EXPECT_FALSE(QSettings().contains("hasSeenWelcome"));

  page.showWelcomeButton()->click();
  WelcomeScreen* second = page.welcome();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->step(), WelcomeStep::welcome);
  EXPECT_TRUE(second->nameEdit()->text().isEmpty());
  second->setStep(WelcomeStep::project);
  second->nameEdit()->setText("Website redesign");
  second->primaryButton()->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return !page.showWelcome(); }));
  EXPECT_EQ(runner.vectors().size(), 1u);
  EXPECT_EQ(model.snapshot()->projects.front().name, "Website redesign");
  EXPECT_FALSE(QSettings().contains("hasSeenWelcome"));
}

}  // namespace
}  // namespace pendrel
