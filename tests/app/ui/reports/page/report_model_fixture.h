// A report model on 15 March 2024 over a scripted runner, a temporary settings file and a recorded save dialog.
#pragma once

#include <gtest/gtest.h>

#include <QSettings>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/snapshot.h"
#include "app/runner/ledger_runner.h"
#include "app/ui/reports/report_model.h"
#include "tests/app/model/fake_ledger_runner.h"
#include "tests/app/process_events_until.h"
#include "tests/app/project_fixture.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"

namespace pendrel::test {

class ReportModelFixture : public ::testing::Test {
 protected:
  static constexpr std::int64_t march15 = 1710504000000;  // 2024-03-15 12:00 UTC

  ReportModelFixture() {
    application();
    runner.answer({"report-rows"}, rows("first"));
  }
  // A render still running on the pool would outlive the fonts it measures with.
  ~ReportModelFixture() override {
    model_.reset();
    Ledger::waitForAll();
  }

  // A new model over the same settings file, replacing the one made before.
  ReportModel& model() {
    model_.reset();
    ReportModel::Services services;
    services.runner = runner.runner();
    services.clock = [this] { return now; };
    services.settings = std::make_unique<QSettings>(settingsPath(), QSettings::IniFormat);
    services.languages = {"de-CH", "en"};
    services.chooseDestination = [this](const ReportModel::SaveRequest& request) {
      requests.push_back(request);
      if (asked) asked();
      return destination;
    };
    model_ = std::make_unique<ReportModel>(std::move(services));
    return *model_;
  }

  QString settingsPath() const { return QString::fromStdString(folder / "Quillfen.conf"); }
  QSettings& settings() {
    if (!settings_) settings_ = std::make_unique<QSettings>(settingsPath(), QSettings::IniFormat);
    return *settings_;
  }

  // The model's rows fetched and rendered.
  bool rendered() {
    return processEventsUntil(
        [this] { return model_->rendering() && !model_->updating() && !model_->loading() && model_->data(); });
  }

  // Acme has internal work only, Beta a billable project.
  static Snapshot snapshot() {
    Snapshot made;
    made.timezone = "UTC";
    made.projects = {project("Site", "Acme", "internal"), project("Web", "Beta")};
    return made;
  }

  static std::string document(const std::string& row) {
    return R"({"start":"2024-02-01","end_exclusive":"2024-03-01","timezone":"UTC","currency":"EUR",)"
           R"("client":"Beta","rows":[)" +
           row + R"(],"adjustments":[]})";
  }

  // One and a half billable hours of the user's at 80.
  static std::string rows(const std::string& id) {
    return document(R"({"id":")" + id +
                    R"(","who":"you","date":"2024-02-05","client":"Beta","project":"Web","project_kind":"billable",)"
                    R"("task":"Login","description":"Fix login","millis":5400000,"billed_millis":5400000,)"
                    R"("rate":"80.00","time_amount":"120.00","amount":"120.00"})");
  }

  // An hour of agent usage with tokens that have no API price.
  static std::string agentRows(std::int64_t unpriced) {
    return document(R"({"id":"a1","who":"agent","date":"2024-02-05","client":"Beta","project":"Web",)"
                    R"("project_kind":"billable","provider":"codex","agent_mode":"usage","millis":3600000,)"
                    R"("billed_millis":3600000,"tokens_without_api_price":)" +
                    std::to_string(unpriced) + R"(,"usage_amount":"1.00","amount":"1.00"})");
  }

  FakeLedgerRunner runner;
  // The model's clock.
  std::int64_t now = march15;
  std::vector<ReportModel::SaveRequest> requests;
  // Runs when the save dialog is asked for, before it answers.
  std::function<void()> asked;
  std::optional<QString> destination;
  TempFolder folder;

 private:
  std::unique_ptr<QSettings> settings_;
  std::unique_ptr<ReportModel> model_;
};

}  // namespace pendrel::test
