// The four suspension pairs: each event's effect, and pairs that overlap without ending each other.
#include "app/recorder/core/suspensions.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

using Suspensions::Effect;

TEST(SuspensionsTest, EachEventSetsOrClearsItsOwnKey) {
  struct Case {
    std::string_view event;
    Effect effect;
    std::string_view key;
  };
  const Case cases[] = {
      {Suspensions::sleep, Effect::suspend, Suspensions::sleep},
      {Suspensions::wake, Effect::resume, Suspensions::sleep},
      {Suspensions::locked, Effect::suspend, Suspensions::locked},
      {Suspensions::unlocked, Effect::resume, Suspensions::locked},
      {Suspensions::inactive, Effect::suspend, Suspensions::inactive},
      {Suspensions::active, Effect::resume, Suspensions::inactive},
      {Suspensions::screenSaverOn, Effect::suspend, Suspensions::screenSaverOn},
      {Suspensions::screenSaverOff, Effect::resume, Suspensions::screenSaverOn},
      {Suspensions::activated, Effect::none, ""},
      {"somethingElse", Effect::none, ""},
  };
  for (const Case& c : cases) {
    std::set<std::string> suspended{"other"};
    EXPECT_EQ(Suspensions::update(suspended, c.event), c.effect) << c.event;
    EXPECT_EQ(Suspensions::key(c.event), c.key) << c.event;
    std::set<std::string> expected{"other"};
    if (c.effect == Effect::suspend) expected.insert(std::string(c.key));
    EXPECT_EQ(suspended, expected) << c.event;
  }
}

TEST(SuspensionsTest, OnlyTheResumeOfEveryPairInForceEndsTheSuspension) {
  std::set<std::string> suspended;
  Suspensions::update(suspended, Suspensions::sleep);
  Suspensions::update(suspended, Suspensions::screenSaverOn);
  Suspensions::update(suspended, Suspensions::locked);
  // The screens come back while the machine's own sleep and the lock still hold.
  Suspensions::update(suspended, Suspensions::screenSaverOff);
  EXPECT_EQ(suspended, (std::set<std::string>{"sessionLocked", "sleep"}));
  // A resume of a pair not in force changes nothing.
  EXPECT_EQ(Suspensions::update(suspended, Suspensions::active), Effect::resume);
  EXPECT_EQ(suspended.size(), 2u);
  Suspensions::update(suspended, Suspensions::wake);
  Suspensions::update(suspended, Suspensions::unlocked);
  EXPECT_TRUE(suspended.empty());
  // A second suspend of the same pair needs only one resume.
  Suspensions::update(suspended, Suspensions::sleep);
  Suspensions::update(suspended, Suspensions::sleep);
  Suspensions::update(suspended, Suspensions::wake);
  EXPECT_TRUE(suspended.empty());
}

}  // namespace
}  // namespace pendrel
