// The activity list: painted ActivityRows over a model of activities, each row followed by a hairline divider.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/activity_records.h"
#include "app/ui/kit/core/activity_texts.h"
#include "app/ui/kit/core/review_search.h"
#include "app/ui/kit/painted_accessibility.h"
#include "app/ui/main/activity_row.h"

class QFrame;

namespace pendrel {

class Dashboard;

// The activities in their given order, those the filter keeps. A row's texts
// are made when it is first drawn, so a long list costs only its visible rows.
class ActivityListModel : public QAbstractListModel {
 public:
  struct Row {
    Activity activity;
    ReviewCandidates candidates;
    std::optional<ActivityRowTexts> texts;
    std::optional<RepoLine> repo;
  };

  explicit ActivityListModel(QObject* parent = nullptr);

  void setActivities(std::vector<Activity> activities, std::string currency);
  // Keeps the activities one of whose search candidates contains the text
  // (case folded, accents kept); an empty text keeps all.
  void setFilter(const QString& filter);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  const Activity& activity(int row) const;
  // The row with its texts made.
  const Row& prepared(int row) const;
  // The shown row of an activity, or -1.
  int find(const Activity::ID& id) const;
  // The sum of the shown rows' heights.
  int contentHeight() const;

 private:
  mutable std::vector<Row> rows_;
  std::vector<int> shown_;
  std::string currency_;
};

// Paints the rows and turns clicks on their controls into the list's signals.
class ActivityRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
};

// The rows in full (chat links, details, "Assign…"/"Move…") or compact (a
// click anywhere assigns). Its height is that of all its rows, for the page's
// own scrolling; only the rows in view are drawn. Assistive tools see each
// row and its painted controls as elements of their own.
class ActivityList : public QListView, public PaintedParts {
  Q_OBJECT

 public:
  ActivityList(bool compact, QWidget* parent = nullptr);
  // Open details stay open for the next list of the page.
  ~ActivityList() override;

  ActivityListModel& activities() { return model_; }
  bool compact() const { return compact_; }
  bool disabled() const { return disabled_; }
  void setDisabled(bool disabled);
  void setFilter(const QString& filter);
  // The row's identity whose details are open, if any.
  std::optional<Activity::ID> openDetails() const;
  // Opens the details of the row with this identity, if the list shows it.
  void showDetails(const Activity::ID& id);
  // Takes over the details a list shown before opened, when it shows the same
  // activity; otherwise closes them.
  void adoptDetails(QFrame* popover, const Activity::ID& id);
  QFrame* detailsPopover() const { return popover_; }
  // Hit-tests a click at a point of the viewport, as a pointer release does.
  void clickAt(const QPoint& point);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  // Each row's title, then its chat, details and assignment controls; a compact row is one button.
  std::vector<PaintedPart> accessibleParts() const override;

 signals:
  void openChat(const QString& url, const QString& agent);
  void openLink(const QString& url);
  void assign(const pendrel::Activity& activity);
  void detailsChanged();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Releases of the left button act, as buttons do.
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  friend class ActivityRowDelegate;
  ActivityRow rowAt(int row) const;
  void toggleDetails(int row);
  void chooseChat(int row, const QRect& control);

  ActivityListModel model_;
  bool compact_;
  bool disabled_ = false;
  void watchDetails();

  QPointer<QFrame> popover_;
  std::optional<Activity::ID> detailsID_;
  // When the details last closed: the click on the info button that closed them must not open them again.
  qint64 detailsClosedAt_ = 0;
};

// The list wired to the window: "Assign…"/"Move…" open the assignment sheet,
// chats open in their agent's application (a failure becomes the window's
// error), links in the browser, and the controls follow the model's busy state.
// With a `memory` name, the list's open details and the page's scroll
// position survive the page's rebuilds while `period` stays the same.
ActivityList* activityList(Dashboard& dashboard, std::vector<Activity> activities, const std::string& currency,
                           bool compact, const QString& memory = {}, const QString& period = {});

}  // namespace pendrel

Q_DECLARE_METATYPE(pendrel::Activity)
