#include "app/model/app_route.h"

#include <gtest/gtest.h>

#include <QObject>

#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

using Request = AppRoute::Request;
using Kind = AppRoute::Request::Kind;

TEST(AppRoute, RestsWithNothingPending) {
  EXPECT_EQ(AppRoute::shared().request(), std::nullopt);
  EXPECT_FALSE(AppRoute::shared().diarySetup());
  EXPECT_FALSE(AppRoute::shared().showAgentSetup());
}

TEST(AppRoute, AnObserverGetsTheCurrentValueAndEverySetting) {
  test::application();
  AppRoute& route = AppRoute::shared();
  route.setRequest(Request::show(Page::timeline()));
  std::vector<std::optional<Request>> seen;
  {
    QObject observer;
    route.observeRequest(&observer, [&](const std::optional<Request>& request) { seen.push_back(request); });
    route.setRequest(Request::show(Page::timeline()));
    route.setRequest(std::nullopt);
  }
  // Once its context is gone, the observer hears nothing more.
  route.setRequest(Request::of(Kind::welcome));
  const std::vector<std::optional<Request>> expected = {Request::show(Page::timeline()),
                                                        Request::show(Page::timeline()), std::nullopt};
  EXPECT_EQ(seen, expected);
}

TEST(AppRoute, FlagsAreObservedLikeRequests) {
  test::application();
  AppRoute& route = AppRoute::shared();
  QObject observer;
  std::vector<bool> diary, agents;
  route.observeDiarySetup(&observer, [&](bool value) { diary.push_back(value); });
  route.observeShowAgentSetup(&observer, [&](bool value) { agents.push_back(value); });
  route.setDiarySetup(true);
  route.setShowAgentSetup(true);
  route.setShowAgentSetup(true);
  EXPECT_EQ(diary, (std::vector<bool>{false, true}));
  EXPECT_EQ(agents, (std::vector<bool>{false, true, true}));
}

TEST(AppRoute, RequestsCompareByCaseAndPage) {
  EXPECT_EQ(Request::show(Page::project("A")), Request::show(Page::project("A")));
  EXPECT_NE(Request::show(Page::project("A")), Request::show(Page::client("A")));
  EXPECT_NE(Request::of(Kind::newProject), Request::of(Kind::newClient));
  EXPECT_EQ(Request::of(Kind::exportCSV), Request::of(Kind::exportCSV));
}

}  // namespace
}  // namespace pendrel
