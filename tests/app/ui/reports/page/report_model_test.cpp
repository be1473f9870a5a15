// The report model over a scripted runner, a fixed clock and a temporary settings file.
#include "app/ui/reports/report_model.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLocale>
#include <QSignalSpy>

#include "app/model/core/snapshot.h"
#include "tests/app/model/fake_ledger_runner.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/app/ui/reports/page/report_model_fixture.h"

namespace pendrel {
namespace {

using test::ReportModelFixture;

class ReportModelTest : public ReportModelFixture {};

TEST_F(ReportModelTest, ConfigureChoosesTheBillableClientAndFetchesLastMonth) {
  ReportModel& report = model();
  report.configure(snapshot(), 1);
  EXPECT_EQ(report.clients(), (std::vector<std::string>{"Acme", "Beta"}));
  EXPECT_EQ(report.client(), "Beta");
  EXPECT_EQ(runner.vectors(), (std::vector<std::vector<std::string>>{
                                  {"report-rows", "--start", "2024-02-01", "--end", "2024-03-01", "--client=Beta"}}));
  EXPECT_EQ(runner.calls.front().pool, Ledger::Pool::interactive);
  EXPECT_TRUE(report.loading());
  EXPECT_EQ(settings().value("report.lastClient").toString(), "Beta");
  // A new client's defaults: detail by day, grouped by project, in the user's language.
  EXPECT_EQ(report.options().detail, ReportDetail::day);
  EXPECT_EQ(report.options().groupBy, ReportGroupBy::project);
  EXPECT_EQ(report.options().language, ReportLanguage::de);
  EXPECT_EQ(report.options().billableOnly, ReportOptions().billableOnly);
  EXPECT_EQ(report.subtitle(), QString::fromUtf8("Beta \u00B7 Feb 1, 2024 \u2013 Feb 29, 2024"));

  ASSERT_TRUE(rendered());
  EXPECT_FALSE(report.loading());
  EXPECT_TRUE(report.hasContent());
  EXPECT_TRUE(report.canExport());
  EXPECT_EQ(report.hoursText(), QString("1.50 h"));
  EXPECT_EQ(report.amountText(), QString::fromUtf8("\u20AC120.00"));
  EXPECT_EQ(report.pageCount(), 1);
  EXPECT_EQ(report.preview()->document().pageCount(), 1);
}

TEST_F(ReportModelTest, TheSameRevisionFetchesNothingAndANewOneFetchesOnce) {
  ReportModel& report = model();
  QSignalSpy clients(&report, &ReportModel::clientsChanged);
  report.configure(snapshot(), 1);
  report.configure(snapshot(), 1);
  EXPECT_EQ(runner.calls.size(), 1u);
  report.configure(snapshot(), 2);
  EXPECT_EQ(runner.calls.size(), 2u);
  // An unchanged list of clients is not published again.
  EXPECT_EQ(clients.count(), 1);
}

TEST_F(ReportModelTest, ClientChoiceAndClearing) {
  {
    settings().setValue("report.lastClient", "Acme");
    ReportModel& report = model();
    report.configure(snapshot(), 1);
    EXPECT_EQ(report.client(), "Acme");
  }
  ReportModel& report = model();
  Snapshot none = snapshot();
  none.projects = {test::project("Loose", std::nullopt)};
  report.configure(none, 1);
  EXPECT_EQ(report.client(), "");
  EXPECT_TRUE(report.clients().empty());
  EXPECT_TRUE(report.subtitle().isEmpty());
  EXPECT_FALSE(report.canExport());
  EXPECT_EQ(runner.calls.size(), 1u);  // only the first model's fetch
}

TEST_F(ReportModelTest, ThreeQuickEditsRenderOnceWithTheLastOptions) {
  ReportModel& report = model();
  report.configure(snapshot(), 1);
  ASSERT_TRUE(rendered());
  QSignalSpy renders(&report, &ReportModel::renderingChanged);
  QElapsedTimer clock;
  clock.start();
  for (const char* title : {"A", "Ab", "Abc"}) {
    ReportOptions options = report.options();
    options.title = title;
    report.setOptions(options);
  }
  EXPECT_LT(clock.elapsed(), 100);
  EXPECT_TRUE(report.updating());
  ASSERT_TRUE(test::processEventsUntil([&] { return !report.updating(); }));
  // Nothing more is on its way.
  test::processEventsUntil([] { return false; }, 400);
  EXPECT_EQ(renders.count(), 1);
  EXPECT_EQ(report.rendering()->document.header.title, "Abc");
  EXPECT_EQ(runner.calls.size(), 1u);
}

TEST_F(ReportModelTest, APeriodChangeFetchesAtOnce) {
  ReportModel& report = model();
  report.configure(snapshot(), 1);
  ASSERT_TRUE(rendered());
  report.choose(ReportRangeChoice::thisMonth);
  ASSERT_EQ(runner.calls.size(), 2u);
  EXPECT_EQ(runner.calls.back().arguments[2], "2024-03-01");
  EXPECT_EQ(runner.calls.back().arguments[4], "2024-04-01");
  // An equal value does nothing.
  report.setOptions(report.options());
  EXPECT_EQ(runner.calls.size(), 2u);
  EXPECT_TRUE(report.loading());
}

TEST_F(ReportModelTest, OnlyTheLatestOfOverlappingFetchesLands) {
  ReportModel& report = model();
  runner.hold({"report-rows"});
  report.configure(snapshot(), 1);
  runner.answer({"report-rows"}, rows("second"));
  report.fetch();
  runner.release();
  ASSERT_TRUE(rendered());
  EXPECT_EQ(report.data()->rows.front().id, "second");
  test::processEventsUntil([] { return false; }, 200);
  EXPECT_EQ(report.data()->rows.front().id, "second");
}

TEST_F(ReportModelTest, PeriodsAreCheckedAsDayStrings) {
  ReportModel& report = model();
  report.configure(snapshot(), 1);
  ASSERT_TRUE(rendered());
  const auto data = report.data();
  report.choose(ReportRangeChoice::custom);
  EXPECT_EQ(report.options().range, ReportRange::custom("2024-02-01", "2024-02-29"));
  const std::size_t calls = runner.calls.size();
  report.setCustom("2024-03-10", "2024-03-09");
  EXPECT_EQ(report.rangeError(), "The last day is before the first day.");
  EXPECT_FALSE(report.loading());
  EXPECT_EQ(report.data(), data);
  EXPECT_FALSE(report.canExport());
  EXPECT_EQ(runner.calls.size(), calls);
  report.setCustom(std::nullopt, "2024-03-10");
  EXPECT_EQ(report.rangeError(), std::nullopt);
  EXPECT_EQ(report.customDays(), (std::pair<std::string, std::string>("2024-03-10", "2024-03-10")));
  EXPECT_EQ(runner.calls.back().arguments[4], "2024-03-11");
}

TEST_F(ReportModelTest, ChoicesAreRememberedPerClientAndTheSenderForAll) {
  {
    ReportModel& report = model();
    report.configure(snapshot(), 1);
    ReportOptions options = report.options();
    options.title = "March work";
    options.personName = "Ada";
    options.from = "Ada Ltd";
    report.setOptions(options);
    const ReportOptions stored = ReportOptions::decode(settings().value("report.options.Beta").toByteArray().toStdString());
    EXPECT_EQ(stored.title, "March work");
    EXPECT_EQ(stored.personName, "");
    EXPECT_EQ(stored.from, "");
    EXPECT_EQ(settings().value("report.personName").toString(), "Ada");
    report.select("Acme");
    EXPECT_EQ(report.options().title, "");
    EXPECT_EQ(report.options().personName, "Ada");
    EXPECT_EQ(report.options().from, "Ada Ltd");
    EXPECT_EQ(settings().value("report.lastClient").toString(), "Acme");
  }
  ReportModel& report = model();
  settings().setValue("report.lastClient", "Beta");
  report.configure(snapshot(), 1);
  EXPECT_EQ(report.options().title, "March work");
  EXPECT_EQ(report.options().personName, "Ada");
}

TEST_F(ReportModelTest, StoredOptionsThatDoNotReadAreIgnored) {
  settings().setValue("report.options.Beta", QByteArray("[1, 2]"));
  ReportModel& report = model();
  report.configure(snapshot(), 1);
  EXPECT_EQ(report.options().detail, ReportDetail::day);
}

TEST_F(ReportModelTest, ClientNamesAreAppendedToTheKeysUnescaped) {
  Snapshot many = snapshot();
  many.clients = {"a/b", "a\\b", "Acme", "acme"};
  ReportModel& report = model();
  report.configure(many, 1);
  for (const std::string& client : many.clients) {
    report.select(client);
    ReportOptions options = report.options();
    options.title = "Title of " + client;
    report.setOptions(options);
  }
  settings().sync();
  QSettings reread(settingsPath(), QSettings::IniFormat);
  for (const std::string& client : many.clients) {
    const QByteArray stored = reread.value(QString::fromStdString("report.options." + client)).toByteArray();
    EXPECT_EQ(ReportOptions::decode(stored.toStdString()).title, "Title of " + client) << client;
  }
}

TEST_F(ReportModelTest, ProjectSelectionIsStoredAndFetched) {
  Snapshot three = snapshot();
  three.projects = {test::project("C", "Beta"), test::project("a", "Beta"), test::project("B", "Beta")};
  ReportModel& report = model();
  report.configure(three, 1);
  EXPECT_EQ(report.projectNames(), (std::vector<std::string>{"a", "B", "C"}));
  report.toggle("B");
  EXPECT_EQ(report.projects(), (std::set<std::string>{"a", "C"}));
  EXPECT_FALSE(report.includes("B"));
  EXPECT_EQ(settings().value("report.projects.Beta").toStringList(), (QStringList{"C", "a"}));
  // Projects go in plain order.
  const std::vector<std::string> last = runner.calls.back().arguments;
  EXPECT_EQ(std::vector<std::string>(last.begin() + 6, last.end()),
            (std::vector<std::string>{"--project=C", "--project=a"}));
  report.toggle("B");
  EXPECT_TRUE(report.projects().empty());
  EXPECT_TRUE(report.includes("B"));
  EXPECT_TRUE(settings().value("report.projects.Beta").toStringList().isEmpty());
  EXPECT_EQ(runner.calls.back().arguments.size(), 6u);

  // A stored project that is gone is dropped when the choices are applied.
  settings().setValue("report.projects.Beta", QStringList{"a", "Gone"});
  ReportModel& again = model();
  again.configure(three, 1);
  EXPECT_EQ(again.projects(), std::set<std::string>{"a"});
}

TEST_F(ReportModelTest, AFailedFetchKeepsTheLastReport) {
  ReportModel& report = model();
  report.configure(snapshot(), 1);
  ASSERT_TRUE(rendered());
  runner.fail({"report-rows"}, "The ledger is locked.");
  report.fetch();
  ASSERT_TRUE(test::processEventsUntil([&] { return !report.loading(); }));
  EXPECT_EQ(report.loadError(), "The ledger is locked.");
  EXPECT_TRUE(report.hasContent());
  EXPECT_FALSE(report.canExport());
  runner.answer({"report-rows"}, "{\"start\": 1}");
  report.fetch();
  ASSERT_TRUE(test::processEventsUntil([&] { return !report.loading(); }));
  ASSERT_TRUE(report.loadError());
  EXPECT_NE(report.loadError()->find("start"), std::string::npos) << *report.loadError();
}

TEST_F(ReportModelTest, WarningTextsGroupTheCountInTheUsersLocale) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  runner.answer({"report-rows"}, agentRows(12345));
  ReportModel& report = model();
  report.configure(snapshot(), 1);
  ASSERT_TRUE(rendered());
  const std::vector<QString> warnings = report.warningTexts();
  ASSERT_FALSE(warnings.empty());
  EXPECT_TRUE(warnings.front().startsWith("12,345 tokens have no API price")) << warnings.front().toStdString();
}

}  // namespace
}  // namespace pendrel
