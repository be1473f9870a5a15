// ActivityRow: one painted row of an activity list, its layout, drawing and the controls a pointer can hit.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QString>

#include "app/model/core/activity_records.h"
#include "app/ui/kit/core/activity_texts.h"
#include "app/ui/main/repo_line.h"

namespace pendrel {

// What one row shows: the activity, its texts and repository links, and the
// row's inputs. The row draws; the list around it owns the actions.
struct ActivityRow {
  const Activity& activity;
  const ActivityRowTexts& texts;
  const std::optional<RepoLine>& repo;
  bool compact = false;
  // An operation runs: "Assign…"/"Move…" are disabled.
  bool disabled = false;

  // The controls of a full row (and the repository links of both forms).
  enum class Target { none, chats, info, assign, repository, repoDetail };

  // Where each element lies for a row in `rect`.
  struct Geometry {
    QRectF dot, title, tag, agent, chats, time, mark, repository, repoSeparator, repoDetail, tokens, cost, info, assign;
  };

  // The row's height: 10 above and below its content, at least 57.
  static int height(bool hasRepository);
  Geometry layout(const QRectF& rect) const;
  void paint(QPainter& painter, const QRectF& rect) const;
  Target hit(const QRectF& rect, const QPointF& point) const;
  // The tooltip at a point: the title, the folder, the duration's help, the chat control's or the info button's.
  QString tooltip(const QRectF& rect, const QPointF& point) const;
};

}  // namespace pendrel
