// DiaryPageModel: reloading the diary in the background and keeping the page's filters consistent.
#include "app/ui/diary/diary_page_model.h"

#include <algorithm>

#include "app/model/model_tasks.h"
#include "app/ui/diary/core/diary_page_texts.h"
#include "core/engine/base/day.h"

namespace pendrel {

DiaryPageModel::DiaryPageModel(Inputs inputs, QObject* parent) : QObject(parent), inputs_(std::move(inputs)) {}

TimeZone DiaryPageModel::zone() const {
  if (clock_) return clock_->zone;
  return TimeZone::named(inputs_.timezone).value_or(TimeZone::current());
}

std::vector<DiaryEntry> DiaryPageModel::shown() const { return DiaryPageData(entries_, client_, project_).entries; }

std::vector<DiaryTimeline::Row> DiaryPageModel::rows() const {
  if (!currentDay_) return {};
  try {
    const Day last = Day::parse(*currentDay_);
    return DiaryTimeline::rows(shown(), last.adding(1 - span_), last);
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

void DiaryPageModel::reload() {
  const unsigned ticket = ++loads_;
  ++presenceReads_;
  ++pending_;
  DiaryPageLoad::Request request{inputs_.database, span_, project_, inputs_.now()};
  ModelTasks::offload(
      this, [request = std::move(request)] { return DiaryPageLoad::load(request); },
      [this, ticket](DiaryPageLoad::Loaded loaded) {
        --pending_;
        if (ticket == loads_) apply(loaded);
        emit changed();
      });
}

void DiaryPageModel::apply(const DiaryPageLoad::Loaded& loaded) {
  if (loaded.clock) clock_ = loaded.clock;
  if (loaded.currentDay) currentDay_ = loaded.currentDay;
  if (loaded.oldest) oldest_ = *loaded.oldest;
  if (loaded.entries) entries_ = *loaded.entries;
  if (loaded.presence) presence_ = *loaded.presence;
  error_ = loaded.error;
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
  reload();
}

void DiaryPageModel::setProject(const std::optional<std::string>& project) {
  if (project == project_) return;
  project_ = project;
  reload();
}

void DiaryPageModel::didChange(const std::string& project) {
  client_ = DiaryPageTexts::clientOf(inputs_.projects, project);
  project_ = project;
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

}  // namespace pendrel
