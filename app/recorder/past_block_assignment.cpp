// FocusRecorder::assignPastBlocks: eight week timelines read one after another, then the classify batches.
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

#include "app/model/core/ledger.h"
#include "app/recorder/core/past_blocks.h"
#include "app/recorder/focus_recorder.h"
#include "app/runner/gui_thread.h"
#include "app/runner/ledger_runner.h"
#include "core/engine/base/time_zones.h"
#include "core/engine/base/values.h"

namespace pendrel {
namespace {

// A week read on a pool thread: its timeline, the ids found so far with the week's matching blocks
// added under the rules and profiles it was checked with, or why it could not be read.
struct WeekRead {
  std::vector<FocusRule> rules = {};
  ChromeProfile::Catalog catalog = {};
  std::vector<std::string> ids = {};
  WeekTimeline timeline = {};
  std::exception_ptr failure = nullptr;
};

// One call's progress; each step runs on the GUI thread when the command before it is done.
struct Assignment {
  FocusRecorder* recorder;
  FocusRule saved;
  std::string project;
  std::optional<std::string> except;
  Day today;
  std::optional<Day> firstDayOfWeekZero;
  int week = 0;
  std::vector<std::string> ids;
  std::vector<std::vector<std::string>> batches;
  std::size_t batch = 0;
  QPromise<int> promise;

  static void readWeek(const std::shared_ptr<Assignment>& self);
  static void classify(const std::shared_ptr<Assignment>& self);
  static void finish(const std::shared_ptr<Assignment>& self, int count) {
    self->promise.addResult(count);
    self->promise.finish();
  }
  static void fail(const std::shared_ptr<Assignment>& self, std::exception_ptr error) {
    self->promise.setException(error);
    self->promise.finish();
  }
};

void Assignment::readWeek(const std::shared_ptr<Assignment>& self) {
  if (self->week == PastBlocks::pastWeeks) {
    self->batches = PastBlocks::classifyCommands(self->ids, self->project);
    classify(self);
    return;
  }
  const Day day = PastBlocks::weekDay(self->week, self->today, self->firstDayOfWeekZero);
  // A week's timeline is megabytes of JSON on a busy ledger, with thousands of blocks to check: both are
  // done on the pool's thread, so the calendar keeps scrolling while the weeks are read.
  WeekRead start{self->recorder->rules(), self->recorder->chromeProfileCatalog(), self->ids};
  std::vector<std::string> arguments{"focus", "timeline", "--week", "--day", day.iso()};
  auto readOnPool = [saved = self->saved, except = self->except, read = std::move(start),
                     arguments = std::move(arguments)]() mutable {
    try {
      read.timeline = Decoding::decode<WeekTimeline>(Ledger::runCommand(arguments, std::nullopt, std::nullopt),
                                                     Decoding::Keys::snakeCase);
      PastBlocks::collect(read.timeline, saved, except, read.rules, read.catalog, read.ids);
    } catch (...) {
      read.failure = std::current_exception();
    }
    return std::move(read);
  };
  auto week = QtConcurrent::run(&Ledger::threads(Ledger::Pool::interactive), std::move(readOnPool));
  GuiThread::whenEnded(std::move(week), self->recorder, [self](QFuture<WeekRead> done) {
    // Moved out rather than copied: the timeline holds thousands of rows.
    WeekRead read = done.takeResult();
    try {
      if (read.failure) std::rethrow_exception(read.failure);
      if (self->week == 0 && !read.timeline.days.empty()) {
        self->firstDayOfWeekZero = Day::parse(read.timeline.days.front().day);
      }
      // The rules and profiles as they are now: when they changed while the week was read, it is checked again.
      if (read.rules == self->recorder->rules() && read.catalog == self->recorder->chromeProfileCatalog()) {
        self->ids = std::move(read.ids);
      } else {
        PastBlocks::collect(read.timeline, self->saved, self->except, self->recorder->rules(),
                            self->recorder->chromeProfileCatalog(), self->ids);
      }
    } catch (...) {
      fail(self, std::current_exception());
      return;
    }
    ++self->week;
    readWeek(self);
  });
}

void Assignment::classify(const std::shared_ptr<Assignment>& self) {
  if (self->batch == self->batches.size()) {
    finish(self, static_cast<int>(self->ids.size()));
    return;
  }
  Ledger::run(self->batches[self->batch], std::nullopt, std::nullopt, self->recorder,
              [self](const Ledger::Outcome& outcome) {
                if (outcome.error) {
                  fail(self, outcome.error);
                  return;
                }
                ++self->batch;
                classify(self);
              });
}

}  // namespace

QFuture<int> FocusRecorder::assignPastBlocks(AlwaysSendTarget target, std::string project,
                                             std::optional<std::string> except) {
  auto assignment = std::make_shared<Assignment>();
  QFuture<int> future = assignment->promise.future();
  assignment->promise.start();
  auto saved = PastBlocks::savedRule(target, project, rules_);
  if (!saved) {
    Assignment::finish(assignment, 0);
    return future;
  }
  assignment->recorder = this;
  assignment->saved = std::move(*saved);
  assignment->project = std::move(project);
  assignment->except = std::move(except);
  assignment->today = Day::local(Values::nowMillis(), TimeZone::current());
  Assignment::readWeek(assignment);
  return future;
}

}  // namespace pendrel
