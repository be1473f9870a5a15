// The repository line's links and the GitHub mark's outline.
#include "app/ui/main/repo_line.h"

#include <algorithm>
#include <iterator>

#include "app/platform/url_opener.h"

namespace pendrel {

namespace {

struct Segment {
  qreal x1, y1, x2, y2, x, y;
};

// The published 16-unit mark, its two arcs written as cubics and its longer
// pieces halved, from the top centre along the disc's right side.
constexpr Segment markSegments[] = {
    {12.42, 0, 16, 3.58, 16, 8},
    {16, 9.72, 15.45, 11.34, 14.5, 12.67},
    {13.54, 14, 12.18, 15.04, 10.55, 15.59},
    {10.15, 15.67, 10, 15.42, 10, 15.21},
    {10, 14.94, 10.01, 14.08, 10.01, 13.01},
    {10.01, 12.26, 9.76, 11.78, 9.47, 11.53},
    {10.36, 11.43, 11.27, 11.21, 11.96, 10.63},
    {12.65, 10.05, 13.12, 9.11, 13.12, 7.58},
    {13.12, 7.14, 13.04, 6.74, 12.9, 6.38},
    {12.76, 6.03, 12.55, 5.71, 12.3, 5.43},
    {12.38, 5.23, 12.66, 4.41, 12.22, 3.31},
    {12.22, 3.31, 12.05, 3.25, 11.69, 3.33},
    {11.33, 3.4, 10.79, 3.61, 10.02, 4.13},
    {9.38, 3.95, 8.7, 3.86, 8.02, 3.86},
    {7.34, 3.86, 6.66, 3.95, 6.02, 4.13},
    {5.25, 3.61, 4.7, 3.41, 4.35, 3.33},
    {3.99, 3.26, 3.82, 3.31, 3.82, 3.31},
    {3.38, 4.41, 3.66, 5.23, 3.74, 5.43},
    {3.48, 5.71, 3.28, 6.03, 3.14, 6.39},
    {3, 6.75, 2.92, 7.14, 2.92, 7.58},
    {2.92, 9.11, 3.38, 10.05, 4.07, 10.63},
    {4.76, 11.21, 5.67, 11.43, 6.56, 11.53},
    {6.33, 11.73, 6.12, 12.08, 6.05, 12.6},
    {5.82, 12.7, 5.42, 12.84, 4.98, 12.8},
    {4.55, 12.76, 4.08, 12.54, 3.72, 11.94},
    {3.57, 11.7, 3.12, 11.11, 2.49, 11.12},
    {1.82, 11.13, 2.22, 11.5, 2.5, 11.65},
    {2.84, 11.84, 3.23, 12.55, 3.32, 12.78},
    {3.4, 13, 3.57, 13.33, 3.97, 13.56},
    {4.37, 13.78, 5, 13.9, 6.01, 13.72},
    {6.01, 14.39, 6.02, 15.02, 6.02, 15.21},
    {6.02, 15.42, 5.87, 15.66, 5.47, 15.59},
    {3.84, 15.05, 2.47, 14.01, 1.51, 12.68},
    {0.55, 11.35, 0, 9.72, 0, 8},
    {0, 3.58, 3.58, 0, 8, 0},
};
static_assert(std::size(markSegments) == 35);

std::optional<RepoLink> webLink(RepoLink::Kind kind, const QString& title, const std::string& url) {
  if (!UrlOpener::isWebAddress(url)) return std::nullopt;
  return RepoLink{kind, title, QString::fromStdString(url)};
}

}  // namespace

RepoLine RepoLine::make(const std::string& repo, const std::optional<PullRequest>& pullRequest,
                        const std::optional<std::string>& commit) {
  RepoLine line;
  const std::string page = std::string(gitHubWeb) + repo;
  line.repository = webLink(RepoLink::Kind::repository, QString::fromStdString(repo), page);
  if (pullRequest) {
    line.detail = webLink(RepoLink::Kind::pullRequest,
                          "#" + QString::number(pullRequest->number) + " " + QString::fromStdString(pullRequest->title),
                          pullRequest->url);
  } else if (commit && line.repository) {
    line.detail = webLink(RepoLink::Kind::commit, QString::fromStdString(commit->substr(0, 7)), page + "/commit/" + *commit);
  }
  return line;
}

namespace GitHubMark {

QPainterPath path(const QRectF& rect) {
  const qreal scale = std::min(rect.width(), rect.height()) * 0.0625;
  const auto at = [&](qreal x, qreal y) { return QPointF(rect.left() + x * scale, rect.top() + y * scale); };
  QPainterPath path(at(8, 0));
  for (const Segment& s : markSegments) path.cubicTo(at(s.x1, s.y1), at(s.x2, s.y2), at(s.x, s.y));
  path.closeSubpath();
  return path;
}

}  // namespace GitHubMark

}  // namespace pendrel
