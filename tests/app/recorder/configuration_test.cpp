// The recorder's configuration through the real runner on a temporary ledger: applying it, rule changes one at a
// time, the tracking preference and the demo switch.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <unistd.h>

#include <filesystem>

#include "app/model/core/ledger.h"
#include "core/all/core.h"
#include "core/cli/runner.h"
#include "tests/app/qt_application.h"
#include "tests/app/recorder/core/slack_web_tab.h"
#include "tests/app/recorder/test_recorder.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using Resolution = FocusRule::Resolution;

// A desktop that only counts how often the recorder looks at it.
class CountingProbe final : public DesktopProbe {
 public:
  int looks = 0;
  std::optional<std::string> unavailableReason() const override { return std::nullopt; }
  std::optional<FrontmostApplication> frontmost() override {
    ++looks;
    return FrontmostApplication{"com.example.editor", "Editor", getpid()};
  }
  std::optional<std::string> focusedTitle(const FrontmostApplication&) override {
    ++looks;
    return "Notes";
  }
  std::optional<std::int64_t> idleMilliseconds() override {
    ++looks;
    return 0;
  }
  std::optional<std::vector<pid_t>> runningProcesses(std::string_view) override { return std::vector<pid_t>(); }
};

class ConfigurationTest : public ::testing::Test, protected test::RecorderOnLedger {
 protected:
  void SetUp() override {
    run({"init", "--timezone", "UTC"});
    run({"client", "save", "Acme"});
    run({"project", "add", "Atlas", "--kind", "billable", "--client", "Acme"});
  }
  std::string run(const std::vector<std::string>& arguments) {
    return CLI::run(arguments, std::nullopt, {{"PENDREL_DB", ledger}, {"HOME", folder.path()}}, Core::operations())
        .value_or("");
  }
};

TEST_F(ConfigurationTest, AppliesWhatTheLedgerHoldsAndWritesEveryValueEachTime) {
  run({"project", "add", "Garden", "--kind", "internal"});
  run({"focus", "auto-rules", "Garden", "--state", "off"});
  run({"focus", "save-rule", "--field=window", "--keyword=Budget", "--project=Atlas"});
  run({"focus", "chrome-client", "--client=Acme", "--", "Profile 1"});
  run({"focus", "slack-client", "--client=Acme", "--workspace=T0123"});
  run({"focus", "details", "--state", "on"});
  const std::vector<std::pair<const char*, void (FocusRecorder::*)()>> published{
      {"rules", &FocusRecorder::rulesChanged},
      {"autoRules", &FocusRecorder::autoRulesChanged},
      {"autoRulesOff", &FocusRecorder::autoRulesOffChanged},
      {"chromeProfileClients", &FocusRecorder::chromeProfileClientsChanged},
      {"keepDetails", &FocusRecorder::keepDetailsChanged},
      {"slackWorkspaceClients", &FocusRecorder::slackWorkspaceClientsChanged}};
  std::vector<std::unique_ptr<QSignalSpy>> spies;
  for (const auto& [name, signal] : published) spies.push_back(std::make_unique<QSignalSpy>(&recorder, signal));
  QSignalSpy tabs(&recorder, &FocusRecorder::lastChromeTabChanged);

  ASSERT_EQ(test::failureOf(recorder.applyRuleChange({"config"})), "");
  ASSERT_EQ(recorder.rules().size(), 1u);
  EXPECT_EQ(recorder.rules()[0].keyword, "Budget");
  ASSERT_FALSE(recorder.autoRules().empty());
  EXPECT_EQ(recorder.autoRules()[0].project, "Atlas");
  EXPECT_EQ(recorder.autoRulesOff(), std::set<std::string>{"Garden"});
  EXPECT_EQ(recorder.chromeProfileClients(), (std::map<std::string, std::string>{{"Profile 1", "Acme"}}));
  ASSERT_EQ(recorder.slackWorkspaceClients().size(), 1u);
  EXPECT_EQ(recorder.slackWorkspaceClients()[0].client, "Acme");
  EXPECT_TRUE(recorder.keepDetails());
  // No tab seen: none stays none. Sampling, readiness and the revision are not the configuration's.
  EXPECT_EQ(recorder.lastChromeTab(), std::nullopt);
  EXPECT_EQ(tabs.count(), 0);
  EXPECT_FALSE(recorder.enabled());
  EXPECT_FALSE(recorder.ready());
  EXPECT_EQ(recorder.revision(), 0);

  // The same configuration again is still written, so every observer hears of it.
  ASSERT_EQ(test::failureOf(recorder.applyRuleChange({"config"})), "");
  for (std::size_t index = 0; index < published.size(); ++index) {
    EXPECT_EQ(spies[index]->count(), 2) << published[index].first;
  }
}

TEST_F(ConfigurationTest, TheLastTabIsResolvedAgainAndWrittenOnlyWhenItsResolutionChanges) {
  recorder.setLastChromeTab(test::slackWebTab());
  QSignalSpy tabs(&recorder, &FocusRecorder::lastChromeTabChanged);
  // The project's automatic rule takes the channel named after it.
  ASSERT_EQ(test::failureOf(recorder.applyRuleChange({"config"})), "");
  ASSERT_EQ(tabs.count(), 1);
  ASSERT_EQ(recorder.lastChromeTab()->resolution.kind(), Resolution::Kind::matched);
  EXPECT_EQ(recorder.lastChromeTab()->resolution.rule()->project, "Atlas");

  ASSERT_EQ(test::failureOf(recorder.applyRuleChange({"details", "--state", "on"})), "");
  EXPECT_EQ(tabs.count(), 1);

  // Once the workspace has a client, automatic rules no longer take part.
  ASSERT_EQ(test::failureOf(recorder.setSlackWorkspaceClient(std::nullopt, "T0123", std::nullopt, "Acme")), "");
  EXPECT_EQ(tabs.count(), 2);
  EXPECT_EQ(recorder.lastChromeTab()->resolution, Resolution::unmatched());
  const ChromeObservation expected = [] {
    ChromeObservation tab = test::slackWebTab();
    tab.resolution = Resolution::unmatched();
    return tab;
  }();
  EXPECT_EQ(*recorder.lastChromeTab(), expected);
}

TEST_F(ConfigurationTest, ChangesRunInTheOrderAskedAndEachCallerSeesOnlyItsOwnFailure) {
  std::vector<std::pair<std::size_t, bool>> applied;
  QObject::connect(&recorder, &FocusRecorder::slackWorkspaceClientsChanged,
                   [&] { applied.emplace_back(recorder.rules().size(), recorder.keepDetails()); });
  const QFuture<void> first = recorder.applyRuleChange({"save-rule", "--field=app", "--keyword=Editor", "--project=Atlas"});
  const QFuture<void> failing = recorder.applyRuleChange({"chrome-client", "--client=Acme", "--", "Nobody"});
  const QFuture<void> last = recorder.setKeepDetails(true);
  // Nothing has run yet: the caller goes on at once.
  EXPECT_FALSE(first.isFinished());

  EXPECT_EQ(test::failureOf(first), "");
  const std::string message = test::failureOf(failing);
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(test::failureOf(last), "");
  // The first change was applied before the last one ran; the failed one applied nothing.
  EXPECT_EQ(applied, (std::vector<std::pair<std::size_t, bool>>{{1, false}, {1, true}}));
  EXPECT_TRUE(recorder.chromeProfileClients().empty());

  // A failure changes no published text, and the failing command's message is the ledger's own.
  EXPECT_EQ(recorder.error(), std::nullopt);
  try {
    Ledger::runCommand({"focus", "chrome-client", "--client=Acme", "--", "Nobody"}, std::nullopt, std::nullopt);
    ADD_FAILURE() << "the profile id was taken";
  } catch (const std::exception& error) {
    EXPECT_EQ(message, error.what());
  }
}

TEST_F(ConfigurationTest, AChangeWhileNotSamplingLooksAtNothing) {
  auto probe = std::make_unique<CountingProbe>();
  CountingProbe& desktop = *probe;
  test::TestRecorder idle(std::move(probe));
  ASSERT_EQ(test::failureOf(idle.applyRuleChange({"config"})), "");
  EXPECT_EQ(idle.rules().size(), 0u);
  EXPECT_FALSE(idle.autoRules().empty());
  EXPECT_EQ(desktop.looks, 0);
}

TEST_F(ConfigurationTest, SavingThePreferenceSwitchesTrackingOnAndClearsTheError) {
  run({"focus", "config", "--enabled", "off"});
  recorder.setError("Couldn’t start tracking. earlier");
  QSignalSpy changing(&recorder, &FocusRecorder::changingChanged);
  QSignalSpy rules(&recorder, &FocusRecorder::rulesChanged);
  recorder.savePreference(true);
  EXPECT_TRUE(recorder.changing());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder.changing(); }, 60000));
  EXPECT_EQ(changing.count(), 2);
  EXPECT_EQ(recorder.error(), std::nullopt);
  EXPECT_TRUE(FocusConfig::decode(run({"focus", "config"})).enabled);
  // The answer is not applied.
  EXPECT_EQ(rules.count(), 0);
}

TEST_F(ConfigurationTest, AFailedPreferenceSaveShowsWhy) {
  // A folder where the ledger should be: every command fails.
  const test::ScopedVariable broken{"PENDREL_DB", folder.path()};
  std::string expected;
  try {
    Ledger::runCommand({"focus", "config", "--enabled", "on"}, std::nullopt, std::nullopt);
  } catch (const std::exception& error) {
    expected = error.what();
  }
  ASSERT_FALSE(expected.empty());
  recorder.savePreference(true);
  EXPECT_TRUE(recorder.changing());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder.changing(); }, 60000));
  EXPECT_EQ(recorder.error(), "Couldn’t start tracking. " + expected);
}

// Run alone in a child process, whose environment the parent sets.
TEST(DemoProbe, DISABLED_PrintsWhetherThisIsADemo) { std::printf("demo=%d\n", FocusRecorder::isDemo() ? 1 : 0); }

TEST(DemoMode, IsOnForExactlyOne) {
  const struct {
    std::optional<std::string> value;
    bool demo;
  } cases[] = {{"1", true}, {std::nullopt, false}, {"", false}, {"true", false}};
  for (const auto& c : cases) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
      if (!std::string_view(*entry).starts_with("QUILLFEN_DEMO=")) environment.emplace_back(*entry);
    }
    if (c.value) environment.push_back("QUILLFEN_DEMO=" + *c.value);
    test::ProgramOptions options;
    options.environment = environment;
    const auto child = test::runProgram({std::filesystem::read_symlink("/proc/self/exe").string(),
                                         "--gtest_filter=DemoProbe.*", "--gtest_also_run_disabled_tests"},
                                        options);
    EXPECT_EQ(child.status, 0) << child.err;
    EXPECT_NE(child.out.find(c.demo ? "demo=1" : "demo=0"), std::string::npos) << c.value.value_or("(unset)");
  }
}

}  // namespace
}  // namespace pendrel
