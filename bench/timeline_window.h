// TimelineWindow: the Timeline page over the year of bench/make_year.py --reports, offscreen in a 1100 × 750 window,
// its commands run for real or answered from documents printed beforehand.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QSettings>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/model/core/ledger_snapshots.h"
#include "app/model/ledger_model.h"
#include "app/model/provider_usage_store.h"
#include "app/recorder/focus_recorder.h"
#include "app/runner/ledger_runner.h"
#include "app/ui/timeline/focus_timeline.h"
#include "app/ui/timeline/timeline_page.h"
#include "bench/report_year.h"
#include "core/engine/base/day.h"
#include "core/engine/ledger/database.h"
#include "tests/app/qt_application.h"

namespace pendrel::bench {

using FocusTimeline::ActivitySpan;

inline const TimeZone& berlin() {
  static const TimeZone zone = *TimeZone::named("Europe/Berlin");
  return zone;
}

// Noon of a calendar day in the ledger's zone.
inline double noon(const std::string& day) { return double(Day::parse(day).midnight(berlin()) + 12 * 3'600'000); }

// The year's busiest day and week (its Monday) in the ledger's zone, and the documents the page loads for them and
// for the day and week before each, as its commands print them.
class TimelineYear {
 public:
  TimelineYear() {
    test::application();
    ::setenv("PENDREL_DB", year().path().c_str(), 1);
    Database db(year().path());
    const auto busiest = [&](const char* group) {
      return *db.query(std::string("SELECT ") + group + " AS key FROM focus_blocks GROUP BY key ORDER BY count(*) DESC, key LIMIT 1")
                  .front()["key"]
                  .stringValue();
    };
    day_ = busiest("date(started_at / 1000, 'unixepoch', '+1 hour')");
    week_ = busiest("date(started_at / 1000, 'unixepoch', '+1 hour', 'weekday 0', '-6 days')");
    using Shown = std::tuple<ActivitySpan, std::string, int>;
    for (const auto& [span, key, step] : {Shown{ActivitySpan::day, day_, 1}, Shown{ActivitySpan::week, week_, 7}}) {
      for (const std::string& shown : {key, Day::parse(key).adding(-step).iso()}) {
        const auto arguments = FocusTimeline::Period{span, noon(shown), berlin()}.loadArguments();
        Ledger::Outcome outcome;
        outcome.output = Ledger::runCommand(arguments, std::nullopt, std::nullopt);
        documents_->emplace(arguments, std::move(outcome));
      }
    }
  }

  const std::string& busiestDay() const { return day_; }
  const std::string& busiestWeek() const { return week_; }
  const std::string& document(ActivitySpan span, const std::string& key) const {
    return documents_->at(FocusTimeline::Period{span, noon(key), berlin()}.loadArguments()).output;
  }
  // A runner that answers the page's loads with the printed documents, on the GUI thread after the call returns,
  // as the real runner does, without copying them.
  LedgerModel::Runner answering() const {
    return [documents = documents_](std::vector<std::string> arguments, std::optional<std::string>,
                                    std::optional<std::string>, const QObject* receiver,
                                    std::function<void(const Ledger::Outcome&)> done, Ledger::Pool) {
      const Ledger::Outcome* outcome = &documents->at(arguments);
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [receiver = QPointer<const QObject>(receiver), done = std::move(done), outcome] {
            if (receiver) done(*outcome);
          },
          Qt::QueuedConnection);
    };
  }

 private:
  std::string day_;
  std::string week_;
  std::shared_ptr<std::map<std::vector<std::string>, Ledger::Outcome>> documents_ =
      std::make_shared<std::map<std::vector<std::string>, Ledger::Outcome>>();
};

inline const TimelineYear& timelineYear() {
  static const TimelineYear instance;
  return instance;
}

// The page on a day or week of the year, shown in a scroll area as the window shows it; the clock stands at the
// year's last noon.
struct TimelineWindow {
  FocusRecorder recorder;
  LedgerModel model;
  TimelinePage page;
  QScrollArea area;
  FocusTimelineView* view;

  TimelineWindow(LedgerModel::Runner runner, ActivitySpan span, const std::string& day)
      : model(std::make_shared<LedgerSnapshots>(
                  "/nonexistent/ledger.sqlite3", std::nullopt,
                  [](const std::vector<std::string>&) -> std::optional<std::string> { return std::nullopt; },
                  [](LedgerSnapshots::Priority, std::function<void()> work) { work(); }),
              std::move(runner), ProviderUsageStore::ofLedger()),
        page(recorder, model, {}, {}, [] { return noon("2024-12-31"); }) {
    page.setInputs({{}, "Europe/Berlin", "EUR"});
    page.setSpan(span);
    page.pickDay(noon(day));
    view = new FocusTimelineView(page, nullptr);
    area.setWidgetResizable(true);
    area.setWidget(view);
    area.resize(1100, 750);
    area.show();
    settle();
  }

  // Runs the events until the page shows the loaded period, its layout done.
  void settle() {
    while (!page.state().loaded()) {
      if (page.state().error()) {
        std::fprintf(stderr, "the timeline did not load: %s\n", page.state().error()->c_str());
        std::abort();
      }
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
  }
};

}  // namespace pendrel::bench
