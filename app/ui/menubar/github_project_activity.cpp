// The GitHub activity row: its labels from the cache, and the task that keeps the cache current.
#include "app/ui/menubar/github_project_activity.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>

#include "app/platform/boot_clock_timer.h"
#include "app/ui/kit/compact_label.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/menubar/core/github_activity_texts.h"
#include "app/ui/menubar/github_contribution_cache.h"

namespace pendrel {

namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ProjectGitHubActivity::Sleep ProjectGitHubActivity::bootClockSleep(std::chrono::milliseconds duration) {
  return [duration](std::function<void()> wake) -> std::unique_ptr<QObject> {
    auto timer = std::make_unique<BootClockTimer>(duration);
    QObject::connect(timer.get(), &BootClockTimer::timeout, timer.get(), std::move(wake));
    return timer;
  };
}

ProjectGitHubActivity::ProjectGitHubActivity(Query query, GitHubContributionCache& cache, Sleep sleep,
                                             QWidget* parent)
    : QWidget(parent), query_(std::move(query)), cache_(cache), sleep_(std::move(sleep)) {
  setObjectName("github-activity");
  const QFont font = textFont(TextStyle::callout);
  commits_ = new CompactLabel("point.bottomleft.forward.to.point.topright.scurvepath", font, Theme::secondary, this);
  commits_->setObjectName("github-commits");
  pullRequests_ = new CompactLabel("arrow.triangle.branch", font, Theme::secondary, this);
  pullRequests_->setObjectName("github-pull-requests");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(16);
  row->addWidget(commits_, 0, Qt::AlignVCenter);
  row->addWidget(pullRequests_, 0, Qt::AlignVCenter);
  row->addStretch(1);
  connect(&cache_, &GitHubContributionCache::changed, this, &ProjectGitHubActivity::redraw);
  redraw();
}

ProjectGitHubActivity::~ProjectGitHubActivity() { cancelTask(); }

void ProjectGitHubActivity::setQuery(Query query) {
  if (query == query_) return;
  query_ = std::move(query);
  redraw();
  if (running_) startTask();
}

void ProjectGitHubActivity::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  redraw();
  if (!running_) startTask();
}

void ProjectGitHubActivity::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  cancelTask();
}

void ProjectGitHubActivity::redraw() {
  const auto counts = cache_.counts(query_.repo, query_.range);
  const std::string locale = QLocale().name().toStdString();
  commits_->setVisible(counts.commits.has_value());
  if (counts.commits) {
    commits_->setText(qText(GitHubActivityTexts::commits(*counts.commits, locale)));
    commits_->setToolTip(plainToolTip(qText(GitHubActivityTexts::commitsTooltip(query_.repo))));
  }
  pullRequests_->setVisible(counts.pullRequests.has_value());
  if (counts.pullRequests) {
    pullRequests_->setText(qText(GitHubActivityTexts::pullRequests(*counts.pullRequests, locale)));
    pullRequests_->setToolTip(plainToolTip(qText(GitHubActivityTexts::pullRequestsTooltip(query_.repo))));
  }
}

void ProjectGitHubActivity::startTask() {
  cancelTask();
  running_ = true;
  prepare(generation_);
}

void ProjectGitHubActivity::cancelTask() {
  ++generation_;
  running_ = false;
  sleeping_.reset();
}

void ProjectGitHubActivity::prepare(int generation) {
  QPointer<ProjectGitHubActivity> self(this);
  auto cancelled = [self, generation] { return !self || self->generation_ != generation; };
  cache_.prepare(query_.repo, query_.range, query_.refreshedAt, cancelled, [this, cancelled, generation] {
    if (cancelled()) return;
    sleeping_ = sleep_([this, cancelled, generation] {
      if (cancelled()) return;
      // The wait ends inside its own signal, so it goes once that returns.
      if (QObject* ended = sleeping_.release()) ended->deleteLater();
      prepare(generation);
    });
  });
}

QWidget* projectGitHubActivity(Dashboard&, const std::string& repo, const std::string& start,
                               const std::string& endExclusive, const std::string& timezone,
                               std::optional<double> refreshedAt) {
  return new ProjectGitHubActivity({repo, {start, endExclusive, timezone}, refreshedAt},
                                   GitHubContributionCache::shared());
}

}  // namespace pendrel
