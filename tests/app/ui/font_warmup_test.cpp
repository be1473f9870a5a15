// The warm-up of the pages' fonts ends once it has loaded them all.
#include <gtest/gtest.h>

#include <QTimer>

#include "app/ui/kit/font_warmup.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

TEST(FontWarmupTest, TheWarmUpEndsOnceEveryFontIsLoaded) {
  test::freshApplication();
  QObject owner;
  warmFonts(pageFonts(), &owner);
  ASSERT_EQ(owner.findChildren<QTimer*>().size(), 1);
  EXPECT_TRUE(test::processEventsUntil([&] { return owner.findChildren<QTimer*>().empty(); }));
}

}  // namespace
}  // namespace pendrel
