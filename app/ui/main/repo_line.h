// RepoLine: an activity's GitHub repository with its pull request or head commit as links, and the GitHub mark.
#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <optional>
#include <string>

#include "app/model/core/activity_records.h"
#include "app/ui/kit/core/github_web.h"

namespace pendrel {

struct RepoLink {
  enum class Kind { repository, pullRequest, commit };
  Kind kind;
  // The repository's name, "#<number> <title>", or the commit's first 7 characters.
  QString title;
  QString url;
};

// The links of the line: the repository page, then the pull request (which
// wins) or the commit page. A link whose address is not an https web address
// is left out; the commit page needs the repository's.
struct RepoLine {
  std::optional<RepoLink> repository;
  std::optional<RepoLink> detail;

  static RepoLine make(const std::string& repo, const std::optional<PullRequest>& pullRequest,
                       const std::optional<std::string>& commit);
};

namespace GitHubMark {

// The GitHub mark (a cat cut out of a disc) in 35 cubic segments of a
// 16-unit square, scaled to the square of side min(width, height) at the
// rectangle's top left.
QPainterPath path(const QRectF& rect);

}  // namespace GitHubMark

}  // namespace pendrel
