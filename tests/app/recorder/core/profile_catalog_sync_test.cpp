// Chrome profile discovery against import: the flags, the import count that makes a slow discovery stale, and names.
#include "app/recorder/core/profile_catalog_sync.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

using std::chrono::seconds;
using Catalog = ChromeProfile::Catalog;

const Catalog fromChrome{{{"Default", "Work", {"Work"}}, {"Profile 1", "Home", {"Home"}}}, false};
const Catalog imported{{{"Profile 2", "Clients", {"Clients"}}}, true};

TEST(ProfileCatalogSync, ADiscoveryPublishesOnlyAChangedCatalogue) {
  ProfileCatalogSync sync;
  auto started = sync.beginRefresh();
  ASSERT_TRUE(started);
  EXPECT_TRUE(sync.refreshInFlight());
  EXPECT_EQ(sync.beginRefresh(), std::nullopt);
  EXPECT_EQ(sync.finishRefresh(fromChrome, *started, {}, seconds(100)), fromChrome);
  EXPECT_FALSE(sync.refreshInFlight());
  EXPECT_EQ(sync.refreshAfter(), seconds(130));

  started = sync.beginRefresh();
  EXPECT_EQ(sync.finishRefresh(fromChrome, *started, fromChrome, seconds(200)), std::nullopt);
  EXPECT_EQ(sync.refreshAfter(), seconds(230));
  // The flag alone is a change: an empty list read from Chrome replaces an empty imported one.
  started = sync.beginRefresh();
  EXPECT_EQ(sync.finishRefresh({{}, false}, *started, {{}, true}, seconds(300)), (Catalog{{}, false}));
}

TEST(ProfileCatalogSync, ADiscoveryOverlappingAnImportLeavesTheImportedCatalogue) {
  ProfileCatalogSync sync;
  const auto started = sync.beginRefresh();
  ASSERT_TRUE(sync.beginImport());
  EXPECT_EQ(sync.beginRefresh(), std::nullopt);
  EXPECT_FALSE(sync.beginImport());

  const Catalog published = sync.finishImport(imported.profiles);
  EXPECT_EQ(published, imported);
  EXPECT_EQ(sync.importRevision(), 1);
  EXPECT_EQ(sync.finishRefresh(fromChrome, *started, published, seconds(5)), std::nullopt);
  EXPECT_FALSE(sync.refreshInFlight());
  EXPECT_EQ(sync.refreshAfter(), seconds(35));

  // A discovery begun after the import may replace it.
  const auto later = sync.beginRefresh();
  EXPECT_EQ(sync.finishRefresh(fromChrome, *later, published, seconds(6)), fromChrome);
}

TEST(ProfileCatalogSync, AnImportIsMarkedAsImportedEvenWhenNothingChangedAndAFailureFreesTheNext) {
  ProfileCatalogSync sync;
  ASSERT_TRUE(sync.beginImport());
  sync.importFailed();
  EXPECT_FALSE(sync.importInFlight());
  EXPECT_EQ(sync.importRevision(), 0);
  ASSERT_TRUE(sync.beginImport());
  EXPECT_EQ(sync.finishImport(fromChrome.profiles), (Catalog{fromChrome.profiles, true}));
  ASSERT_TRUE(sync.beginImport());
  EXPECT_EQ(sync.finishImport(fromChrome.profiles), (Catalog{fromChrome.profiles, true}));
  EXPECT_EQ(sync.importRevision(), 2);
}

TEST(ChromeProfileName, IsTheFirstExactlyMatchingProfilesNameElseTheID) {
  const Catalog catalog{{{"Default", "Work", {}}, {"Profile 1", "Home", {}}, {"Profile 1", "Later", {}}}, false};
  const struct {
    const char* id;
    const char* name;
  } cases[] = {
      {"Default", "Work"}, {"Profile 1", "Home"}, {"profile 1", "profile 1"}, {"Profile 9", "Profile 9"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(chromeProfileName(catalog, c.id), c.name) << c.id;
  EXPECT_EQ(chromeProfileName({}, "Default"), "Default");
}

}  // namespace
}  // namespace pendrel
