#include "app/ui/editors/core/toggl_import_form.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

// 2025-06-15T12:00:00Z.
constexpr std::int64_t midJune = 1749988800000;

Snapshot shown(std::string start, std::string endExclusive, std::string timezone, std::vector<Project> projects = {}) {
  Snapshot snapshot;
  snapshot.start = std::move(start);
  snapshot.endExclusive = std::move(endExclusive);
  snapshot.timezone = std::move(timezone);
  snapshot.projects = std::move(projects);
  return snapshot;
}

const TogglProject website{42, "Website", false, std::nullopt};
const TogglProject legacy{7, "Legacy", true, 1};

TEST(TogglImportFormTest, OpensOnTheShownPeriodAndPicksTheOnlyChoices) {
  TogglImportForm form({website}, shown("2025-03-01", "2025-04-01", "Europe/Berlin", {{"Site", "Acme"}}), midJune);
  EXPECT_EQ(form.start, (Day{2025, 6, 15}));
  form.applyDefaults();
  EXPECT_EQ(form.start, (Day{2025, 3, 1}));
  EXPECT_EQ(form.last, (Day{2025, 3, 31}));
  EXPECT_EQ(form.source, 42);
  EXPECT_EQ(form.target, "Site");
  EXPECT_EQ(form.days(), 30);
  EXPECT_EQ(form.request(), (TogglImportRequest{website, "Site", "2025-03-01", "2025-04-01"}));
}

TEST(TogglImportFormTest, DefaultsOverwriteWhatWasChosenOnEveryShowing) {
  TogglImportForm form({website, legacy}, shown("2025-03-01", "2025-03-02", "UTC", {{"Site"}, {"Blog"}}), midJune);
  form.applyDefaults();
  EXPECT_EQ(form.source, std::nullopt);
  EXPECT_EQ(form.target, std::nullopt);
  form.start = {2025, 1, 1};
  form.last = {2025, 1, 9};
  form.applyDefaults();
  EXPECT_EQ(form.start, (Day{2025, 3, 1}));
  EXPECT_EQ(form.last, (Day{2025, 3, 1}));
}

TEST(TogglImportFormTest, UnreadableDaysKeepTheirValues) {
  TogglImportForm form({}, shown("2025-02-30", "soon", "UTC"), midJune);
  form.applyDefaults();
  EXPECT_EQ(form.start, (Day{2025, 6, 15}));
  EXPECT_EQ(form.last, (Day{2025, 6, 15}));
}

// Days from the first to the last day, and whether that range is accepted.
struct RangeCase {
  Day first;
  Day last;
  std::int64_t days;
  bool valid;
};

class TogglImportRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(TogglImportRangeTest, AcceptsOneToThirtyOneDays) {
  const RangeCase& c = GetParam();
  TogglImportForm form({website}, shown("", "", "Europe/Berlin", {{"Site"}}), midJune);
  form.applyDefaults();
  form.start = c.first;
  form.last = c.last;
  EXPECT_EQ(form.days(), c.days);
  EXPECT_EQ(form.rangeValid(), c.valid);
  EXPECT_EQ(form.canImport(), c.valid);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, TogglImportRangeTest,
    ::testing::Values(RangeCase{{2025, 5, 1}, {2025, 5, 1}, 0, true}, RangeCase{{2025, 5, 1}, {2025, 5, 31}, 30, true},
                      RangeCase{{2025, 5, 1}, {2025, 6, 1}, 31, false},
                      RangeCase{{2025, 5, 2}, {2025, 5, 1}, -1, false},
                      // Across the clocks going forward (a 23-hour day) and back (25 hours).
                      RangeCase{{2025, 3, 29}, {2025, 3, 31}, 2, true},
                      RangeCase{{2025, 10, 25}, {2025, 10, 27}, 2, true},
                      RangeCase{{2025, 3, 1}, {2025, 5, 31}, 91, false}));

TEST(TogglImportFormTest, DaysAndStringsFollowTheLedgerZoneAcrossClockChanges) {
  const TimeZone berlin = *TimeZone::named("Europe/Berlin");
  // Just after local midnight of the short and the long day: still that day in Berlin, the day before in UTC.
  for (const Day day : {Day{2025, 3, 30}, Day{2025, 10, 26}}) {
    const std::int64_t justAfterMidnight = day.midnight(berlin) + 60'000;
    TogglImportForm form({website}, shown("", "", "Europe/Berlin", {{"Site"}}), justAfterMidnight);
    form.applyDefaults();
    EXPECT_EQ(form.start, day);
    EXPECT_EQ(form.request()->start, day.iso());
    EXPECT_EQ(form.request()->endExclusive, day.adding(1).iso());
    TogglImportForm utc({website}, shown("", "", "UTC", {{"Site"}}), justAfterMidnight);
    EXPECT_EQ(utc.start, day.adding(-1));
  }
}

TEST(TogglImportFormTest, AZoneThatNamesNothingUsesTheSystemZoneButShowsTheIdentifier) {
  for (const char* identifier : {"Mars/Olympus", ""}) {
    TogglImportForm form({}, shown("2025-01-01", "2025-01-02", identifier), midJune);
    EXPECT_EQ(form.zone(), TimeZone::current()) << identifier;
    EXPECT_EQ(form.rangeNote(), "Imports completed entries that started in this range (" + std::string(identifier) +
                                    "). Reimporting updates the local copy for that Toggl project and date range.");
  }
}

TEST(TogglImportFormTest, PickersListChooseProjectThenTheChoices) {
  TogglImportForm form({website, legacy}, shown("", "", "UTC", {{"Site", "Acme"}, {"Notes"}}), midJune);
  EXPECT_EQ(form.sourceChoices(), (std::vector<ImportChoice<std::int64_t>>{{std::nullopt, "Choose project"},
                                                                           {42, "Website \u00B7 #42"},
                                                                           {7, "Legacy (archived) \u00B7 #7"}}));
  EXPECT_EQ(form.targetChoices(), (std::vector<ImportChoice<std::string>>{
                                      {std::nullopt, "Choose project"}, {"Site", "Site / Acme"}, {"Notes", "Notes"}}));
  // A project with a client is handed back by its name alone.
  form.source = 7;
  form.target = "Site";
  EXPECT_EQ(form.request(), (TogglImportRequest{legacy, "Site", "2025-06-15", "2025-06-16"}));
}

TEST(TogglImportFormTest, NothingToImportWithoutBothChoices) {
  TogglImportForm empty({}, shown("", "", "UTC"), midJune);
  empty.applyDefaults();
  EXPECT_EQ(empty.sourceChoices().size(), 1u);
  EXPECT_EQ(empty.targetChoices().size(), 1u);
  EXPECT_FALSE(empty.canImport());
  TogglImportForm form({website}, shown("", "", "UTC", {{"Site"}, {"Blog"}}), midJune);
  form.applyDefaults();
  EXPECT_FALSE(form.canImport());
  form.target = "Blog";
  EXPECT_TRUE(form.canImport());
  // A source that is no longer offered imports nothing.
  form.source = 99;
  EXPECT_FALSE(form.canImport());
}

}  // namespace
}  // namespace pendrel
