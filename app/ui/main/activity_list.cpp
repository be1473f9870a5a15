// The activity list's model, row painter and view, its details popover and chat menu, and its wiring to the window.
#include "app/ui/main/activity_list.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

#include "app/model/core/display_format.h"
#include "app/platform/url_opener.h"
#include "app/ui/kit/bounded_menu.h"
#include "app/ui/kit/screen_placement.h"
#include "app/ui/kit/selectable_text.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/main/dashboard.h"

namespace pendrel {

namespace {

// The user's locale and zone, read once: every row's dates come from one set of formatters.
const DateTexts& userDateTexts() {
  static const DateTexts texts(QLocale().name().toStdString(), TimeZone::current());
  return texts;
}

QString qt(const std::string& text) { return QString::fromStdString(text); }

QFont detailFont(DetailLine::Style style) {
  switch (style) {
    case DetailLine::Style::headline: return textFont(TextStyle::headline);
    case DetailLine::Style::caption:
    case DetailLine::Style::captionSecondary: return textFont(TextStyle::caption);
    case DetailLine::Style::callout:
    case DetailLine::Style::secondary: return textFont(TextStyle::callout);
  }
  return textFont(TextStyle::callout);
}

// The details: 310 wide, 16 inside every edge, lines 7 apart (a model's cost 2 under its total). Lines taller
// together than the screen (a long title, folder and task) scroll inside the popover.
QFrame* makeDetailsPopover(const ActivityRowTexts& texts, QWidget* parent) {
  auto* popover = new QFrame(parent, Qt::Popup);
  popover->setObjectName("activity-details");
  popover->setAttribute(Qt::WA_DeleteOnClose);
  popover->setAttribute(Qt::WA_NoMouseReplay);
  popover->setFixedWidth(310);
  popover->setFrameShape(QFrame::StyledPanel);
  auto* frame = new QVBoxLayout(popover);
  frame->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(popover);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  auto* lines = new QWidget;
  lines->setAutoFillBackground(false);
  // Its least height is that of its lines at their narrowest; at the popover's one width their height for that width
  // is all they take.
  lines->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  auto* column = new QVBoxLayout(lines);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(0);
  bool first = true;
  for (const DetailLine& line : texts.details) {
    if (!first) column->addSpacing(line.modelCost ? 2 : 7);
    first = false;
    const bool quiet = line.style == DetailLine::Style::captionSecondary || line.style == DetailLine::Style::secondary;
    QWidget* text = nullptr;
    if (line.selectable) {
      // Outside text (a title, a branch, a path) may hold a word wider than the popover.
      text = new SelectableText(qt(line.text), TextStyle::callout, quiet ? Theme::secondary : Theme::text, std::nullopt,
                                lines);
    } else {
      // A themed label that wraps breaks a word longer than the popover anywhere.
      auto* label = new ThemedLabel(qt(line.text), TextStyle::callout, quiet ? Theme::secondary : Theme::text,
                                    std::nullopt, lines);
      label->setWordWrap(true);
      text = label;
    }
    text->setFont(detailFont(line.style));
    column->addWidget(text);
  }
  scroll->setWidget(lines);
  frame->addWidget(scroll);
  return popover;
}

// As tall as its lines at its width, and no taller than `most`.
void fitDetailsPopover(QFrame* popover, int most) {
  auto* scroll = popover->findChild<QScrollArea*>();
  const QWidget* lines = scroll->widget();
  const int border = 2 * popover->frameWidth();
  const int width = popover->width() - border;
  const int natural = (lines->hasHeightForWidth() ? lines->heightForWidth(width) : lines->sizeHint().height()) + border;
  // Only lines cut by the screen scroll: a rounding never shows a bar.
  scroll->setVerticalScrollBarPolicy(natural > most ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  popover->setFixedHeight(std::min(natural, most));
}

}  // namespace

ActivityListModel::ActivityListModel(QObject* parent) : QAbstractListModel(parent) {}

void ActivityListModel::setActivities(std::vector<Activity> activities, std::string currency) {
  beginResetModel();
  rows_.clear();
  rows_.reserve(activities.size());
  for (Activity& activity : activities) {
    ReviewCandidates candidates = reviewCandidates(activity);
    rows_.push_back({std::move(activity), std::move(candidates), std::nullopt, std::nullopt});
  }
  currency_ = std::move(currency);
  shown_.resize(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) shown_[i] = static_cast<int>(i);
  endResetModel();
}

void ActivityListModel::setFilter(const QString& filter) {
  const std::string folded = foldedFilter(filter.toStdString());
  std::vector<int> shown;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (reviewMatches(rows_[i].candidates, folded)) shown.push_back(static_cast<int>(i));
  }
  if (shown == shown_) return;
  beginResetModel();
  shown_ = std::move(shown);
  endResetModel();
}

int ActivityListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant ActivityListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return qt(prepared(index.row()).texts->title);
  return {};
}

const Activity& ActivityListModel::activity(int row) const { return rows_[static_cast<std::size_t>(shown_[row])].activity; }

const ActivityListModel::Row& ActivityListModel::prepared(int row) const {
  Row& entry = rows_[static_cast<std::size_t>(shown_[row])];
  if (!entry.texts) {
    entry.texts = activityRowTexts(entry.activity, currency_, userDateTexts(),
                                   static_cast<double>(QDateTime::currentMSecsSinceEpoch()));
    if (auto repo = entry.activity.repo()) {
      entry.repo = RepoLine::make(*repo, entry.activity.pullRequest, entry.activity.headCommit);
    }
  }
  return entry;
}

int ActivityListModel::find(const Activity::ID& id) const {
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    if (rows_[static_cast<std::size_t>(shown_[i])].activity.id() == id) return static_cast<int>(i);
  }
  return -1;
}

int ActivityListModel::contentHeight() const {
  int height = 0;
  for (const int row : shown_) height += ActivityRow::height(rows_[static_cast<std::size_t>(row)].activity.repo().has_value()) + 1;
  return height;
}

// --- Delegate ---------------------------------------------------------------

namespace {

const ActivityList& listOf(const QWidget* widget) { return *static_cast<const ActivityList*>(widget); }

// The row's content rectangle: the item less its bottom divider.
QRectF contentRect(const QRect& item) { return QRectF(item.adjusted(0, 0, 0, -1)); }

}  // namespace

void ActivityRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const ActivityList& list = listOf(option.widget);
  list.rowAt(index.row()).paint(*painter, contentRect(option.rect));
  painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), Theme::hairline.current());
}

QSize ActivityRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto& model = static_cast<const ActivityListModel&>(*index.model());
  return {option.rect.width(), ActivityRow::height(model.activity(index.row()).repo().has_value()) + 1};
}

bool ActivityRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
  const QString tip = listOf(view).rowAt(index.row()).tooltip(contentRect(option.rect), event->pos());
  if (tip.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(event->globalPos(), plainToolTip(tip), view);
  }
  return true;
}

// --- View -------------------------------------------------------------------

ActivityList::ActivityList(bool compact, QWidget* parent) : QListView(parent), compact_(compact) {
  PaintedAccessibility::install();
  setObjectName(compact ? "activity-list-compact" : "activity-list");
  setModel(&model_);
  setItemDelegate(new ActivityRowDelegate(this));
  setFrameShape(QFrame::NoFrame);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setResizeMode(QListView::Adjust);
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  viewport()->setAutoFillBackground(false);
  setAutoFillBackground(false);
  connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
    updateGeometry();
    setFixedHeight(sizeHint().height());
  });
}

ActivityList::~ActivityList() {
  if (popover_) popover_->disconnect(this);
}

ActivityRow ActivityList::rowAt(int row) const {
  const ActivityListModel::Row& entry = model_.prepared(row);
  return ActivityRow{entry.activity, *entry.texts, entry.repo, compact_, disabled_};
}

QSize ActivityList::sizeHint() const { return {QListView::sizeHint().width(), model_.contentHeight()}; }

void ActivityList::setDisabled(bool disabled) {
  if (disabled == disabled_) return;
  disabled_ = disabled;
  viewport()->update();
}

void ActivityList::setFilter(const QString& filter) { model_.setFilter(filter); }

std::optional<Activity::ID> ActivityList::openDetails() const {
  return popover_ && popover_->isVisible() ? detailsID_ : std::nullopt;
}

void ActivityList::showDetails(const Activity::ID& id) {
  const int row = model_.find(id);
  if (row >= 0 && !openDetails()) toggleDetails(row);
}

void ActivityList::adoptDetails(QFrame* popover, const Activity::ID& id) {
  if (model_.find(id) < 0) {
    popover->close();
    return;
  }
  popover_ = popover;
  detailsID_ = id;
  watchDetails();
}

void ActivityList::watchDetails() {
  connect(popover_, &QObject::destroyed, this, [this] {
    popover_ = nullptr;
    detailsID_.reset();
    detailsClosedAt_ = QDateTime::currentMSecsSinceEpoch();
    emit detailsChanged();
  });
}

void ActivityList::toggleDetails(int row) {
  const Activity::ID id = model_.activity(row).id();
  const bool same = openDetails() == id;
  if (popover_) popover_->close();
  if (same) return;
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  if (detailsID_ == std::nullopt && now - detailsClosedAt_ < 250) return;
  const ActivityRow shown = rowAt(row);
  const QRectF info = shown.layout(contentRect(visualRect(model_.index(row)))).info;
  // Owned by the window, so that a rebuilt page can keep it open.
  popover_ = makeDetailsPopover(shown.texts, window());
  detailsID_ = id;
  watchDetails();
  const QScreen* screen = viewport()->screen();
  fitDetailsPopover(popover_, screen ? screen->availableGeometry().height() : QWIDGETSIZE_MAX);
  // Above the button, its edge toward it.
  const QPoint anchor = viewport()->mapToGlobal(QPoint(static_cast<int>(info.center().x()), static_cast<int>(info.top())));
  popover_->move(anchor.x() - popover_->width() / 2, anchor.y() - popover_->height() - 4);
  popover_->show();
  keepOnScreen(popover_);
  emit detailsChanged();
}

void ActivityList::chooseChat(int row, const QRect& control) {
  const ActivityRow shown = rowAt(row);
  const QString agent = qt(shown.texts.agentName);
  if (shown.texts.chats.size() == 1) {
    emit openChat(qt(shown.texts.chats.front().url), agent);
    return;
  }
  BoundedMenu menu(this);
  for (const ChatLink& chat : shown.texts.chats) {
    QAction* action = menu.addAction(actionText(qt(chat.menuTitle)));
    action->setData(qt(chat.id));
    connect(action, &QAction::triggered, this, [this, url = qt(chat.url), agent] { emit openChat(url, agent); });
  }
  menu.exec(viewport()->mapToGlobal(control.bottomLeft()));
}

void ActivityList::clickAt(const QPoint& point) {
  const QModelIndex index = indexAt(point);
  if (!index.isValid()) return;
  const int row = index.row();
  const QRectF rect = contentRect(visualRect(index));
  const ActivityRow shown = rowAt(row);
  switch (shown.hit(rect, point)) {
    case ActivityRow::Target::assign:
      if (!disabled_) emit assign(model_.activity(row));
      return;
    case ActivityRow::Target::info: toggleDetails(row); return;
    case ActivityRow::Target::chats: chooseChat(row, shown.layout(rect).chats.toRect()); return;
    case ActivityRow::Target::repository: emit openLink(shown.repo->repository->url); return;
    case ActivityRow::Target::repoDetail: emit openLink(shown.repo->detail->url); return;
    case ActivityRow::Target::none:
      // A compact row assigns from anywhere; a full row's free space does nothing.
      if (compact_ && !disabled_) emit assign(model_.activity(row));
      return;
  }
}

std::vector<PaintedPart> ActivityList::accessibleParts() const {
  std::vector<PaintedPart> parts;
  const QPoint offset = viewport()->mapTo(this, QPoint(0, 0));
  for (int row = 0; row < model_.rowCount(); ++row) {
    const QRectF rect = contentRect(visualRect(model_.index(row)));
    const ActivityRow shown = rowAt(row);
    const ActivityRow::Geometry g = shown.layout(rect);
    // Each control presses as a click at its centre does.
    const auto press = [list = QPointer<ActivityList>(const_cast<ActivityList*>(this))](QRectF control) {
      return [list, at = control.center().toPoint()] {
        if (list) list->clickAt(at);
      };
    };
    const auto place = [&offset](const QRectF& area) { return area.toAlignedRect().translated(offset); };
    if (compact_) {
      parts.push_back({QAccessible::Button, qt(shown.texts.title), qt(shown.texts.assignTitle), place(rect),
                       disabled_ ? std::function<void()>() : press(rect)});
      continue;
    }
    parts.push_back({QAccessible::ListItem, qt(shown.texts.title), qt(shown.texts.agentLine), place(rect), {}});
    if (!g.chats.isNull()) {
      parts.push_back({QAccessible::Button, qt(shown.texts.chatLabel), qt(shown.texts.chatTooltip), place(g.chats),
                       press(g.chats)});
    }
    parts.push_back({QAccessible::Button, qt(shown.texts.detailsName), {}, place(g.info), press(g.info)});
    parts.push_back({QAccessible::Button, qt(shown.texts.assignTitle), {}, place(g.assign),
                     disabled_ ? std::function<void()>() : press(g.assign)});
  }
  return parts;
}

void ActivityList::mouseReleaseEvent(QMouseEvent* event) {
  QListView::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) clickAt(event->position().toPoint());
}

void ActivityList::contextMenuEvent(QContextMenuEvent* event) {
  const QModelIndex index = indexAt(event->pos());
  if (!index.isValid()) return;
  const Activity activity = model_.activity(index.row());
  BoundedMenu menu(this);
  QAction* action = menu.addAction(actionText(qt(rowAt(index.row()).texts.assignTitle)));
  action->setEnabled(!disabled_);
  connect(action, &QAction::triggered, this, [this, activity] { emit assign(activity); });
  menu.exec(event->globalPos());
}

namespace {

// What a list leaves to the next list of its page: open details and the scroll position, for one period.
class ListMemory : public QObject {
 public:
  using QObject::QObject;
  QString period;
  QPointer<QFrame> popover;
  std::optional<Activity::ID> details;
  int scroll = 0;
};

QScrollArea* pageScroll(QWidget* widget) {
  for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(parent)) return area;
  }
  return nullptr;
}

void remember(Dashboard& dashboard, ActivityList* list, const QString& name, const QString& period) {
  auto* memory = dashboard.findChild<ListMemory*>(name, Qt::FindDirectChildrenOnly);
  if (!memory) {
    memory = new ListMemory(&dashboard);
    memory->setObjectName(name);
  }
  if (memory->period != period) {
    if (memory->popover) memory->popover->close();
    memory->details.reset();
    memory->scroll = 0;
  }
  memory->period = period;
  if (memory->popover && memory->details) list->adoptDetails(memory->popover, *memory->details);
  QObject::connect(list, &ActivityList::detailsChanged, memory, [memory, list] {
    memory->popover = list->detailsPopover();
    memory->details = list->openDetails();
  });
  // Once placed in the page, take the page's old position and follow it from then on.
  QTimer::singleShot(0, list, [memory, list] {
    QScrollArea* area = pageScroll(list);
    if (!area) return;
    area->verticalScrollBar()->setValue(memory->scroll);
    QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, memory,
                     [memory](int value) { memory->scroll = value; });
  });
}

}  // namespace

ActivityList* activityList(Dashboard& dashboard, std::vector<Activity> activities, const std::string& currency,
                           bool compact, const QString& memory, const QString& period) {
  auto* list = new ActivityList(compact);
  list->activities().setActivities(std::move(activities), currency);
  LedgerModel& model = dashboard.model();
  list->setDisabled(model.busy().has_value());
  QObject::connect(&model, &LedgerModel::busyChanged, list, [list, &model] { list->setDisabled(model.busy().has_value()); });
  QObject::connect(list, &ActivityList::assign, &dashboard,
                   [&dashboard](const Activity& activity) { dashboard.setSheet(Sheet{Sheet::Assign{activity}}); });
  QObject::connect(list, &ActivityList::openChat, &dashboard, [&model](const QString& url, const QString& agent) {
    if (!UrlOpener::open(url.toStdString())) {
      model.setError("Couldn’t open this chat. Check that " + agent.toStdString() + " is installed.");
    }
  });
  QObject::connect(list, &ActivityList::openLink, list, [](const QString& url) { UrlOpener::open(url.toStdString()); });
  if (!memory.isEmpty()) remember(dashboard, list, memory, period);
  return list;
}

}  // namespace pendrel
