// Recorder ticks on a fake desktop with fake clocks: the sampling step, recording, checkpoints and the status.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "core/all/core.h"
#include "core/cli/runner.h"
#include "core/engine/ledger/database.h"
#include "tests/app/recorder/sampling_recorder.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

const FrontmostApplication editor{"org.example.Editor", "Editor", 101};
const FrontmostApplication terminal{"org.example.Terminal", "Terminal", 102};
const FrontmostApplication slack{std::string(SlackTrackingContext::desktopAppID), "Slack", 103};

class SamplingTest : public test::SamplingFixture {};

TEST_F(SamplingTest, TicksShowWhatIsInFrontAndAssignTheStatusOnlyWhenItChanges) {
  QSignalSpy changes(&recorder, &FocusRecorder::statusChanged);
  struct Step {
    const char* what;
    std::optional<FrontmostApplication> front;
    std::int64_t idle;
    const char* label;
  };
  const Step steps[] = {
      {"an application", editor, 0, "Tracking Editor"},
      {"the same again", editor, 0, "Tracking Editor"},
      {"another application", terminal, 0, "Tracking Terminal"},
      {"idle at the limit", terminal, 120'000, "Idle"},
      {"nothing in front", std::nullopt, 0, "Tracking"},
      {"nothing in front, idle", std::nullopt, 500'000, "Idle"},
      {"the login window", FrontmostApplication{std::string(AppIdentity::loginWindow), "Login", 7}, 0, "Tracking"},
      {"a screen locker", FrontmostApplication{std::string(AppIdentity::screenSaver), "XScreenSaver", 8}, 0,
       "Tracking"},
  };
  int expected = 0;
  std::string last = recorder.status().label();
  for (const auto& step : steps) {
    probe->front = step.front;
    probe->idle = step.idle;
    tick();
    EXPECT_EQ(recorder.status().label(), step.label) << step.what;
    if (last != step.label) ++expected;
    last = step.label;
    EXPECT_EQ(changes.count(), expected) << step.what;
  }
}

TEST_F(SamplingTest, AnIgnoredApplicationShowsAsIgnored) {
  recorder.setRules({FocusRule{.id = "i", .field = "app", .keyword = "Editor"}});
  probe->front = editor;
  tick();
  EXPECT_EQ(recorder.status().label(), "Tracking Editor (ignored)");
}

TEST_F(SamplingTest, NothingIsSampledWhileSamplingIsOff) {
  recorder.setEnabled(false);
  QSignalSpy changes(&recorder, &FocusRecorder::statusChanged);
  probe->front = editor;
  for (int second = 0; second < 20; ++second) tick();
  EXPECT_EQ(recorder.status().label(), "Snoozed");
  EXPECT_EQ(changes.count(), 0);
  EXPECT_TRUE(recorder.pending().empty());
}

TEST_F(SamplingTest, SlackDesktopTitlesSetTheLastSlackContextOnce) {
  QSignalSpy changes(&recorder, &FocusRecorder::lastSlackContextChanged);
  probe->front = slack;
  probe->setTitle(slack.pid.value(), "* #general - Acme - Slack");
  tick();
  tick();
  ASSERT_TRUE(recorder.lastSlackContext());
  EXPECT_EQ(recorder.lastSlackContext()->desktopName, "Acme");
  EXPECT_EQ(changes.count(), 1);
  probe->setTitle(slack.pid.value(), "#design - Acme - Slack");
  tick();
  EXPECT_EQ(changes.count(), 2);

  probe->front = editor;
  tick();
  EXPECT_EQ(recorder.lastSlackContext()->desktopName, "Acme") << "kept across other applications";
  EXPECT_EQ(changes.count(), 2);
  probe->front = slack;
  probe->setTitle(slack.pid.value(), std::nullopt);
  tick();
  EXPECT_EQ(changes.count(), 2) << "a Slack window without a title tells nothing";
}

TEST_F(SamplingTest, AWindowThatNamesNoProcessHasItsTitleReadByItsApplication) {
  QSignalSpy changes(&recorder, &FocusRecorder::lastSlackContextChanged);
  FrontmostApplication nameless = slack;
  nameless.pid.reset();
  probe->front = nameless;
  probe->setTitle(nameless.id, "#general - Acme - Slack");
  // The process another window of the application has is not this window's.
  probe->setTitle(slack.pid.value(), "#design - Other - Slack");
  tick();
  ASSERT_TRUE(recorder.lastSlackContext());
  EXPECT_EQ(recorder.lastSlackContext()->desktopName, "Acme");
  EXPECT_EQ(changes.count(), 1);
}

// Blocks go through the real delivery into a ledger of the test's own.
class SamplingDeliveryTest : public test::SamplingFixture {
 protected:
  void SetUp() override {
    CLI::run({"init", "--timezone", "UTC"}, std::nullopt, {{"PENDREL_DB", ledger}, {"HOME", folder.path()}},
             Core::operations());
  }
  // One tick at the uptime second, then its delivery; whether it delivered anything.
  bool tickDelivering(int second) {
    clock = second * 1s;
    const auto before = recorder.revision();
    tick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder.flushing() && recorder.pending().empty(); }, 60000));
    return recorder.revision() != before;
  }
  struct Row {
    std::string app;
    bool closed;
    std::int64_t end;
    friend bool operator==(const Row&, const Row&) = default;
  };
  std::vector<Row> rows() {
    std::vector<Row> found;
    for (const auto& row : Database(ledger).query("SELECT app_id, closed, ended_at FROM focus_blocks ORDER BY started_at")) {
      found.push_back({*row[0].stringValue(), *row[1].intValue() != 0, *row[2].intValue()});
    }
    return found;
  }
  std::int64_t wallMilliseconds(int second) const {
    return std::chrono::duration_cast<std::chrono::milliseconds>((wallStart + second * 1s).time_since_epoch()).count();
  }

  test::TempFolder folder;
  std::string ledger = folder / "ledger.db";
  test::ScopedVariable database{"PENDREL_DB", ledger};
};

TEST_F(SamplingDeliveryTest, CheckpointsComeFifteenUptimeSecondsApartAndNotWithoutAnOpenBlock) {
  std::vector<int> deliveries;
  for (int second = 0; second <= 60; ++second) {
    if (second == 0 || second == 50) probe->front = editor;
    if (second == 20) probe->front = terminal;
    if (second == 33) probe->front = std::nullopt;
    if (tickDelivering(second)) deliveries.push_back(second);
    if (second == 15) {
      EXPECT_EQ(rows(), (std::vector<Row>{{"org.example.Editor", false, wallMilliseconds(15)}}));
    }
  }
  // Sampling began at 0: the editor's open block is sent at 15 and closed at
  // 20; the terminal's is sent at 30, 15 seconds after the last checkpoint of
  // any block, and closed at 33. From 33 to 50 no block is open, so the
  // checkpoint due at 45 waits for the editor's new block, opened at 51.
  EXPECT_EQ(deliveries, (std::vector<int>{15, 20, 30, 33, 51}));
  EXPECT_EQ(rows(), (std::vector<Row>{{"org.example.Editor", true, wallMilliseconds(20)},
                                      {"org.example.Terminal", true, wallMilliseconds(33)},
                                      {"org.example.Editor", false, wallMilliseconds(51)}}));
}

}  // namespace
}  // namespace pendrel
