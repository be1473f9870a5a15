// EntriesList: the day's entry groups and their entries, painted lazily over a model, with their menus and links.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <memory>
#include <optional>
#include <vector>

#include "app/model/core/timeline_records.h"
#include "app/ui/kit/core/date_texts.h"
#include "app/ui/timeline/core/timeline_entries.h"
#include "app/ui/timeline/core/timeline_state.h"

class QMenu;

namespace pendrel {

class TimelinePage;

// One line of the list: a group's header, or one of its entries when the group is expanded.
struct EntryLine {
  std::size_t group = 0;
  // The entry, or none for the group's header.
  const FocusRow* row = nullptr;
};

class EntriesModel : public QAbstractListModel {
 public:
  EntriesModel(std::shared_ptr<const DayActivity> day, std::vector<FocusTimeline::FocusEntryGroup> groups,
               const FocusTimeline::TimelineState& state, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  const std::vector<FocusTimeline::FocusEntryGroup>& groups() const { return groups_; }
  const EntryLine& line(int row) const { return lines_[std::size_t(row)]; }
  int contentHeight() const;
  static int heightOf(const EntryLine& line);

 private:
  // Keeps the rows the groups point into.
  std::shared_ptr<const DayActivity> day_;
  std::vector<FocusTimeline::FocusEntryGroup> groups_;
  std::vector<EntryLine> lines_;
};

// The list is as high as its lines, for the page's own scrolling; only the
// lines in view are painted. A click on a group's line toggles it; the
// trailing 74 wide slot of a recorded line holds its assignment menu.
class EntriesList : public QListView {
  Q_OBJECT

 public:
  // What a pointer can hit on a line.
  enum class Target { none, toggle, menu, link };

  EntriesList(TimelinePage& page, std::shared_ptr<const DayActivity> day,
              std::vector<FocusTimeline::FocusEntryGroup> groups, DateTexts texts, QWidget* parent = nullptr);

  TimelinePage& page() const { return page_; }
  EntriesModel& entries() { return model_; }
  const DateTexts& texts() const { return texts_; }
  bool saving() const;
  // The menu of a line's rows; none for an imported line.
  std::optional<FocusTimeline::AssignmentMenu> menuOf(int row) const;
  // The built menu, its actions wired to the page.
  QMenu* buildMenu(int row, QWidget* parent);
  Target hit(int row, const QPoint& point) const;
  // Acts on a click at a point of the viewport, as a release of the left button does.
  void clickAt(const QPoint& point);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TimelinePage& page_;
  EntriesModel model_;
  DateTexts texts_;
};

class EntriesDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
};

// The entries section: its title and filter, the empty text or the project prompt, and the list.
QWidget* entriesSection(TimelinePage& page, std::shared_ptr<const DayActivity> day, const DateTexts& texts);

}  // namespace pendrel
