// Window titles read through a probe, away from the caller's thread.
#include "app/platform/window_titles.h"

#include <gtest/gtest.h>

#include <QThread>

#include "tests/app/platform/fake_desktop_probe.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

TEST(WindowTitlesTest, ReadsTitlesOffTheCallingThread) {
  test::application();
  test::FakeDesktopProbe probe;
  probe.setTitle(42, "Inbox \u2014 Mail");
  probe.setTitle(43, "");
  // Waiting on the future itself would run a read still queued on this thread.
  const auto read = [&](pid_t pid) {
    auto future = WindowTitles::readFocusedTitle(probe, {"org.example.Mail", "Mail", pid});
    while (!future.isFinished()) QThread::msleep(1);
    return future.result();
  };
  EXPECT_EQ(read(42), "Inbox \u2014 Mail");
  EXPECT_EQ(read(43), "") << "an empty title stays a title";
  EXPECT_EQ(read(44), std::nullopt);
  probe.reason = "no display";
  EXPECT_EQ(read(42), std::nullopt);
  const auto reads = probe.titleReads();
  ASSERT_EQ(reads.size(), 4u);
  for (const auto& thread : reads) EXPECT_NE(thread, std::this_thread::get_id());
  EXPECT_EQ(WindowTitles::appName, "Quillfen");
}

}  // namespace
}  // namespace pendrel
