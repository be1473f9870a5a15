// DiaryPageModel: reloading the diary in the background and keeping the page's filters consistent.
#include "app/ui/diary/diary_page_model.h"

#include <algorithm>

#include "app/model/model_tasks.h"
#include "app/ui/diary/core/bundled_cli.h"
#include "app/ui/diary/core/diary_page_texts.h"
#include "app/ui/diary/core/diary_retro_request.h"
#include "app/ui/diary/diary_run_start.h"
#include "core/engine/base/day.h"

namespace pendrel {

DiaryPageModel::DiaryPageModel(Inputs inputs, QObject* parent) : QObject(parent), inputs_(std::move(inputs)) {}

TimeZone DiaryPageModel::zone() const {
  if (clock_) return clock_->zone;
  return TimeZone::named(inputs_.timezone).value_or(TimeZone::current());
}

const std::vector<DiaryEntry>& DiaryPageModel::shown() const {
  if (!shown_) shown_ = DiaryPageData(entries_, client_, project_).entries;
  return *shown_;
}

const std::shared_ptr<const std::vector<DiaryTimeline::Row>>& DiaryPageModel::sharedRows() const {
  if (!rows_) rows_ = std::make_shared<const std::vector<DiaryTimeline::Row>>(makeRows());
  return rows_;
}

std::vector<DiaryTimeline::Row> DiaryPageModel::makeRows() const {
  if (!currentDay_) return {};
  try {
    return DiaryPageLoad::rows(shown(), Day::parse(*currentDay_), span_);
  } catch (const std::exception&) {
    return {};
  }
}

bool DiaryPageModel::hasEarlierDays() const {
  if (!oldest_ || !currentDay_) return false;
  try {
    return *oldest_ < Day::parse(*currentDay_).adding(1 - span_).iso();
  } catch (const std::exception&) {
    return false;
  }
}

std::optional<DiaryPeriod::Kind> DiaryPageModel::kind() const {
  switch (scale_) {
    case DiaryScale::days: return std::nullopt;
    case DiaryScale::months: return DiaryPeriod::Kind::month;
    case DiaryScale::quarters: return DiaryPeriod::Kind::quarter;
    case DiaryScale::years: break;
  }
  return DiaryPeriod::Kind::year;
}

std::vector<DiaryRetroList::Row> DiaryPageModel::retroRows() const {
  const auto periodKind = kind();
  if (!periodKind) return {};
  return DiaryRetroList::rows(*periodKind, currentDay_, filters(), retros_, entryDays_);
}

void DiaryPageModel::reload() {
  const unsigned ticket = ++loads_;
  ++presenceReads_;
  ++pending_;
  DiaryPageLoad::Request request{inputs_.database, span_, project_, inputs_.now(), kind(), client_};
  ModelTasks::offload(
      this, [request = std::move(request)] { return DiaryPageLoad::load(request); },
      [this, ticket](DiaryPageLoad::Loaded loaded) {
        --pending_;
        if (ticket == loads_) apply(std::move(loaded));
        emit changed();
      });
}

void DiaryPageModel::apply(DiaryPageLoad::Loaded loaded) {
  if (loaded.clock) clock_ = std::move(loaded.clock);
  if (loaded.currentDay && loaded.currentDay != currentDay_) {
    currentDay_ = std::move(loaded.currentDay);
    rows_.reset();
  }
  if (loaded.oldest) oldest_ = std::move(*loaded.oldest);
  // A reload mostly reads the same entries again: those shown are then still the ones to show.
  if (loaded.entries && *loaded.entries != entries_) {
    entries_ = std::move(*loaded.entries);
    forgetShown();
  }
  // Read for the filters and span the model has now: a change of either reloads, and only the latest load lands.
  // Taken where those kept no longer hold.
  if (loaded.shown && !shown_) shown_ = std::move(loaded.shown);
  if (loaded.rows && !rows_) rows_ = std::make_shared<const std::vector<DiaryTimeline::Row>>(std::move(*loaded.rows));
  if (loaded.retros) retros_ = std::move(*loaded.retros);
  if (loaded.entryDays) entryDays_ = std::move(*loaded.entryDays);
  if (loaded.retroStats) retroStats_ = std::move(*loaded.retroStats);
  if (loaded.presence) presence_ = std::move(*loaded.presence);
  error_ = std::move(loaded.error);
}

void DiaryPageModel::forgetShown() {
  shown_.reset();
  rows_.reset();
}

void DiaryPageModel::loadPresence() {
  const unsigned ticket = ++presenceReads_;
  ModelTasks::offload(
      this,
      [database = inputs_.database, project = project_, now = inputs_.now()] {
        return DiaryPageLoad::presence(database, project, now);
      },
      [this, ticket](std::optional<AgentPresence::Status> status) {
        if (ticket != presenceReads_ || !status) return;
        presence_ = *status;
        emit changed();
      });
}

void DiaryPageModel::showEarlierDays() {
  span_ += 14;
  rows_.reset();
  reload();
}

void DiaryPageModel::setScale(DiaryScale scale) {
  if (scale == scale_) return;
  scale_ = scale;
  reload();
}

void DiaryPageModel::setClient(const std::optional<std::string>& client) {
  if (client == client_) return;
  client_ = client;
  project_ = DiaryPageTexts::projectAfterClientChange(inputs_.projects, client_, project_);
  forgetShown();
  reload();
}

void DiaryPageModel::setProject(const std::optional<std::string>& project) {
  if (project == project_) return;
  project_ = project;
  forgetShown();
  reload();
}

void DiaryPageModel::didChange(const std::string& project) {
  client_ = DiaryPageTexts::clientOf(inputs_.projects, project);
  project_ = project;
  forgetShown();
  reload();
}

void DiaryPageModel::setSnapshot(std::vector<Project> projects, std::vector<std::string> clients) {
  inputs_.projects = std::move(projects);
  inputs_.clients = std::move(clients);
  const bool named = project_ && std::any_of(inputs_.projects.begin(), inputs_.projects.end(),
                                             [&](const Project& p) { return p.name == *project_; });
  if (project_ && !named) setProject(std::nullopt);
}

void DiaryPageModel::setCopied(const std::string& key) {
  copied_ = key;
  emit changed();
}

void DiaryPageModel::requestRetro(const DiaryPeriod& period, const std::optional<std::string>& project) {
  const unsigned ticket = ++requests_;
  ++asking_;
  DiaryRetroRequest::Request request{inputs_.database, period, project, inputs_.now(), std::nullopt, presence_};
  ModelTasks::offload(
      this,
      [request = std::move(request), cli = inputs_.cli]() mutable {
        request.cli = BundledCLI::executable(cli);
        return DiaryRetroRequest::ask(request, DiaryRunStart::detached);
      },
      [this, ticket](std::string notice) {
        --asking_;
        // Of two quick requests the later one's outcome stays, whichever ends first.
        if (ticket == requests_) notice_ = std::move(notice);
        emit changed();
      });
}

}  // namespace pendrel
