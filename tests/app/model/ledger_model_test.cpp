#include "app/model/ledger_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

TEST(LedgerModel, StartsEmptyAndPublishesEveryAssignment) {
  test::application();
  LedgerModel model;
  EXPECT_EQ(model.busy(), std::nullopt);
  EXPECT_EQ(model.error(), std::nullopt);
  EXPECT_EQ(model.notice(), std::nullopt);
  EXPECT_FALSE(model.openRouterConnected());
  EXPECT_FALSE(model.togglConnected());
  EXPECT_TRUE(model.providerUsageMessages().empty());
  EXPECT_EQ(model.revision(), 0);
  EXPECT_FALSE(model.loadingPeriod());

  QSignalSpy errors(&model, &LedgerModel::errorChanged);
  model.setError("Couldn\u2019t load");
  model.setError("Couldn\u2019t load");
  EXPECT_EQ(errors.count(), 2);
  EXPECT_EQ(model.error(), "Couldn\u2019t load");
}

}  // namespace
}  // namespace pendrel
