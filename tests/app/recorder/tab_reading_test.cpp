// The recorder's browser tab read against fake tab hosts: one tab, two tabs, a slow host, a foreground that moves on.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <sys/stat.h>

#include <thread>

#include "tests/app/recorder/sampling_recorder.h"
#include "tests/tools/chrome-host/bridge_fixtures.h"
#include "tests/tools/chrome-host/fake_tab_host.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;
using bridge_test::FakeHost;
using bridge_test::silent;
using bridge_test::tab;

const FrontmostApplication brave{"com.brave.Browser", "Brave", 201};
const FrontmostApplication chrome{"com.google.Chrome", "Google Chrome", 301};
const FrontmostApplication editor{"org.example.Editor", "Editor", 101};
const FrontmostApplication terminal{"org.example.Terminal", "Terminal", 102};

// The scratch runtime folder comes first, so it outlives the reads the recorder leaves running.
class RecorderTabReadTest : protected bridge_test::ScratchRuntime, public test::SamplingFixture {
 protected:
  RecorderTabReadTest() { ::mkdir(folder.c_str(), 0700); }

  std::string host(unsigned number) const { return folder + "/" + bridge_test::liveName(number); }
  // Ticks at the uptime second and waits until the read it starts has the hosts' answer.
  void tickAndWaitForAnswer(int second) {
    const int before = replies.count();
    clock = second * 1s;
    tick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return replies.count() > before; }, 10000));
  }
  Instant wallAt(int second) const { return wallStart + std::chrono::seconds(second); }

  QSignalSpy replies{&recorder, &FocusRecorder::chromeExtensionReplyChanged};
  QSignalSpy tabs{&recorder, &FocusRecorder::lastChromeTabChanged};
};

TEST_F(RecorderTabReadTest, TheOneTabIsRecordedWithTheExtensionsProfile) {
  FakeHost only(host(1), tab("https://example.com/page", "Work"));
  probe->front = brave;
  clock = 3s;
  tick();
  EXPECT_EQ(recorder.status().label(), "Snoozed") << "a browser tick records only once the read is back";
  ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.lastChromeTab().has_value(); }, 10000));

  const ChromeObservation& seen = *recorder.lastChromeTab();
  EXPECT_EQ(seen.address.originAndPath(), "https://example.com/page");
  EXPECT_EQ(seen.profile, "Work");
  EXPECT_EQ(seen.windowName, std::nullopt) << "only Chrome itself names its windows";
  EXPECT_EQ(seen.profileID, std::nullopt);
  EXPECT_EQ(seen.app, (ForegroundApp{"com.brave.Browser", "Brave"}));
  EXPECT_EQ(recorder.chromeExtensionReply(), wallAt(3));
  EXPECT_EQ(recorder.status().label(), "Tracking Brave");

  tickAndWaitForAnswer(4);
  EXPECT_EQ(recorder.chromeExtensionReply(), wallAt(4));
  EXPECT_EQ(tabs.count(), 1) << "the same tab under the same rules is not published again";
  EXPECT_EQ(only.stopped(), 2);
}

TEST_F(RecorderTabReadTest, TwoHostsWithTabsGiveNoTab) {
  probe->front = brave;
  FakeHost first(host(1), tab("https://example.com/one"));
  tickAndWaitForAnswer(1);
  ASSERT_TRUE(recorder.lastChromeTab());

  FakeHost second(host(2), tab("https://example.com/two"));
  clock = 2s;
  tick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.lastChromeTab().has_value(); }, 10000));
  EXPECT_EQ(recorder.chromeExtensionReply(), wallAt(1)) << "no answer, so no reply time";
  EXPECT_EQ(recorder.status().label(), "Tracking Brave") << "still recorded, without a tab";
  EXPECT_EQ(first.stopped(), 2);
  EXPECT_EQ(second.stopped(), 1);
}

TEST_F(RecorderTabReadTest, AHostPastItsDeadlineHoldsTheOneReadAndBrowserTicksMeanwhileAreDropped) {
  FakeHost slow(host(1), silent());
  FakeHost answering(host(2), tab("https://example.com/"));
  probe->front = brave;
  clock = 1s;
  tick();
  clock = 2s;
  tick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return replies.count() == 1; }, 10000));
  ASSERT_TRUE(recorder.lastChromeTab());
  EXPECT_EQ(recorder.status().label(), "Tracking Brave");
  EXPECT_EQ(answering.stopped(), 1) << "the second tick found the read running and started none";
  EXPECT_EQ(slow.stopped(), 1);
}

TEST_F(RecorderTabReadTest, AnAnswerForAForegroundThatMovedOnIsDropped) {
  // The silent host holds each read for its deadline, time enough to move on.
  FakeHost slow(host(1), silent());
  FakeHost answering(host(2), tab("https://example.com/"));

  probe->front = brave;
  clock = 1s;
  tick();
  probe->front = editor;
  clock = 2s;
  tick();
  EXPECT_EQ(recorder.status().label(), "Tracking Editor");
  // Back in the browser before the answer: still, a tick came in between.
  probe->front = brave;
  ASSERT_TRUE(QTest::qWaitFor([&] { return replies.count() == 1; }, 10000));
  EXPECT_EQ(recorder.lastChromeTab(), std::nullopt) << "a later tick recorded directly";
  EXPECT_EQ(recorder.status().label(), "Tracking Editor");

  probe->front = brave;
  clock = 3s;
  tick();
  probe->front = terminal;
  ASSERT_TRUE(QTest::qWaitFor([&] { return replies.count() == 2; }, 10000));
  EXPECT_EQ(recorder.lastChromeTab(), std::nullopt) << "another process is in front when the answer comes";
  EXPECT_EQ(recorder.status().label(), "Tracking Editor");

  probe->front = brave;
  clock = 4s;
  tick();
  recorder.setEnabled(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return replies.count() == 3; }, 10000));
  EXPECT_EQ(recorder.lastChromeTab(), std::nullopt) << "recording was switched off meanwhile";
}

TEST_F(RecorderTabReadTest, ChromesProfileComesFromTwoEqualTitlesReadOffTheGuiThread) {
  // Chrome's profile list and the imported catalogue lie in folders of the test's own.
  const std::string chromeConfig = base / "config";
  bridge_test::ScopedVariable config{"XDG_CONFIG_HOME", chromeConfig};
  bridge_test::ScopedVariable data{"XDG_DATA_HOME", base / "data"};
  FakeHost only(host(1), tab("https://example.com/"));
  probe->front = chrome;
  probe->setTitle(chrome.pid.value(), "Page - Google Chrome - Work");
  recorder.publishKeepDetails(true);

  tickAndWaitForAnswer(1);
  ASSERT_TRUE(recorder.lastChromeTab());
  EXPECT_EQ(recorder.lastChromeTab()->profileID, std::nullopt) << "no profiles known: no title read for a profile";

  // Chrome gains a profile; the tab reads look again 30 uptime seconds after the last look.
  bridge_test::writeFile(chromeConfig + "/google-chrome/Local State",
                         R"({"profile": {"info_cache": {"Profile 1": {"name": "Work"}}}})");
  tickAndWaitForAnswer(30);
  EXPECT_TRUE(recorder.chromeProfiles().empty()) << "looked at second 1, so not before second 31";
  ASSERT_TRUE(recorder.lastChromeTab());
  EXPECT_EQ(recorder.lastChromeTab()->profileID, std::nullopt);

  const auto before = probe->titleReads().size();
  clock = 31s;
  tick();
  // The hosts answer before the title is read the second time.
  const auto profileIs = [&](const std::optional<std::string>& id) {
    return recorder.lastChromeTab() && recorder.lastChromeTab()->profileID == id;
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return profileIs("Profile 1"); }, 10000));
  EXPECT_EQ(recorder.chromeProfiles().size(), 1u);
  EXPECT_EQ(recorder.lastChromeTab()->title, "Page - Google Chrome - Work");
  const auto reads = probe->titleReads();
  ASSERT_EQ(reads.size(), before + 2) << "two reads, the confirmed title is not read a third time";
  EXPECT_NE(reads[reads.size() - 1], std::this_thread::get_id());
  EXPECT_NE(reads[reads.size() - 2], std::this_thread::get_id());

  probe->setTitle(chrome.pid.value(), std::nullopt);
  clock = 32s;
  tick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return profileIs(std::nullopt); }, 10000))
      << "no title, no profile";
}

}  // namespace
}  // namespace pendrel
