// The entries list: its model of lines, their painting and hit areas, the assignment menus and the section around it.
#include "app/ui/timeline/entries_list.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "app/platform/url_opener.h"
#include "app/ui/kit/bounded_menu.h"
#include "app/ui/kit/display_text.h"
#include "app/ui/kit/heading_label.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/timeline/core/row_values.h"
#include "app/ui/timeline/core/timeline_texts.h"
#include "app/ui/timeline/paint_color.h"
#include "app/ui/timeline/segment_picker.h"
#include "app/ui/timeline/timeline_page.h"

namespace pendrel {

using FocusTimeline::AssignmentMenu;
using FocusTimeline::FocusEntryGroup;

namespace {

constexpr int groupHeight = 52;
constexpr int entryHeight = 56;
constexpr int linkedEntryHeight = 72;
constexpr int indent = 24;
constexpr int menuSlot = 74;

QString qt(const std::string& text) { return QString::fromStdString(text); }

// Where a line's parts lie.
struct LineGeometry {
  QRectF chevron, icon, time, text, total, slot, link;
};

LineGeometry lineGeometry(const EntryLine& line, const FocusEntryGroup& group, const QRectF& rect, const QString& linkText) {
  LineGeometry geometry;
  const bool recorded = group.id.source == TimeSource::automatic;
  const double right = rect.right() - (recorded || line.row ? menuSlot + 15 : 0);
  if (recorded) geometry.slot = QRectF(rect.right() - menuSlot, rect.top(), menuSlot, rect.height());
  geometry.total = QRectF(right - 90, rect.top(), 90, rect.height());
  if (!line.row) {
    geometry.chevron = QRectF(rect.left(), rect.top(), 14, rect.height());
    geometry.icon = QRectF(rect.left() + 23, rect.top(), 18, rect.height());
    geometry.text = QRectF(rect.left() + 50, rect.top() + 10, right - 90 - 8 - rect.left() - 50, rect.height() - 20);
    return geometry;
  }
  const double left = rect.left() + indent;
  geometry.time = QRectF(left, rect.top() + 10, 78, rect.height() - 20);
  geometry.icon = QRectF(left + 93, rect.top(), 18, rect.height());
  geometry.text = QRectF(left + 126, rect.top() + 10, right - 90 - 15 - left - 126, rect.height() - 20);
  if (!linkText.isEmpty()) {
    const QFontMetricsF metrics(textFont(TextStyle::caption));
    geometry.link = QRectF(geometry.text.left(), geometry.text.top() + 40, std::min(metrics.horizontalAdvance(linkText),
                                                                                    geometry.text.width()),
                           metrics.height());
  }
  return geometry;
}

void drawSymbol(QPainter& painter, std::string_view name, const QColor& color, const QRectF& box, int size) {
  const qreal ratio = painter.device()->devicePixelRatioF();
  const QPixmap symbol = Symbols::pixmap(name, color, size, ratio);
  painter.drawPixmap(QPointF(box.center().x() - size / 2.0, box.center().y() - size / 2.0), symbol);
}

void drawMenuButton(QPainter& painter, const QRectF& slot, const AssignmentMenu& menu) {
  const QFont font = textFont(TextStyle::caption, QFont::Medium);
  const QFontMetricsF metrics(font);
  const double width = metrics.horizontalAdvance(qt(menu.title)) + 26;
  const QRectF button(slot.right() - width, slot.center().y() - 10, width, 20);
  painter.save();
  painter.setOpacity(menu.enabled ? 1.0 : 0.45);
  QPainterPath capsule;
  capsule.addRoundedRect(button, 10, 10);
  painter.fillPath(capsule, Theme::block.current());
  painter.setFont(font);
  painter.setPen(Theme::text.current());
  painter.drawText(button.adjusted(8, 0, -18, 0), Qt::AlignLeft | Qt::AlignVCenter, qt(menu.title));
  drawSymbol(painter, "chevron.down", Theme::secondary.current(), QRectF(button.right() - 17, button.top(), 12, 20), 9);
  painter.restore();
}

}  // namespace

EntriesModel::EntriesModel(std::shared_ptr<const DayActivity> day, std::vector<FocusEntryGroup> groups,
                           const FocusTimeline::TimelineState& state, QObject* parent)
    : QAbstractListModel(parent), day_(std::move(day)), groups_(std::move(groups)) {
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    lines_.push_back({i, nullptr});
    if (!state.expanded(groups_[i].id)) continue;
    for (const FocusRow* row : groups_[i].entries) lines_.push_back({i, row});
  }
}

int EntriesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(lines_.size()); }

QVariant EntriesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::AccessibleTextRole) return {};
  const EntryLine& shown = line(index.row());
  const FocusEntryGroup& group = groups_[shown.group];
  if (!shown.row) return qt(group.title() + ", " + group.subtitle());
  return qt(FocusTimeline::entryTitle(*shown.row) + ", " + FocusTimeline::entrySubtitle(*shown.row));
}

int EntriesModel::heightOf(const EntryLine& line) {
  if (!line.row) return groupHeight;
  return FocusTimeline::gitHubLink(*line.row) ? linkedEntryHeight : entryHeight;
}

int EntriesModel::contentHeight() const {
  int height = 0;
  for (const EntryLine& line : lines_) height += heightOf(line);
  return height;
}

EntriesList::EntriesList(TimelinePage& page, std::shared_ptr<const DayActivity> day,
                         std::vector<FocusEntryGroup> groups, DateTexts texts, QWidget* parent)
    : QListView(parent), page_(page), model_(std::move(day), std::move(groups), page.state()), texts_(std::move(texts)) {
  setObjectName("timeline-entries-list");
  setModel(&model_);
  setItemDelegate(new EntriesDelegate(this));
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::NoSelection);
  setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  setFixedHeight(sizeHint().height());
}

bool EntriesList::saving() const { return page_.state().saving(); }

QSize EntriesList::sizeHint() const { return {QListView::sizeHint().width(), model_.contentHeight()}; }

std::optional<AssignmentMenu> EntriesList::menuOf(int row) const {
  const EntryLine& line = model_.line(row);
  const FocusEntryGroup& group = model_.groups()[line.group];
  if (group.id.source != TimeSource::automatic) return std::nullopt;
  const std::vector<const FocusRow*> rows = line.row ? std::vector<const FocusRow*>{line.row} : group.entries;
  return FocusTimeline::assignmentMenu(rows, page_.projectNames(), saving());
}

QMenu* EntriesList::buildMenu(int row, QWidget* parent) {
  const std::optional<AssignmentMenu> menu = menuOf(row);
  if (!menu) return nullptr;
  auto* built = new BoundedMenu(parent);
  built->setObjectName("timeline-assignment-menu");
  built->setTitle(actionText(qt(menu->title)));
  built->setAccessibleName(qt(menu->accessibleLabel));
  std::vector<FocusRow> completed;
  for (const FocusRow* done : menu->completed) completed.push_back(*done);
  const FocusRow first = model_.line(row).row ? *model_.line(row).row
                                                : *model_.groups()[model_.line(row).group].entries.front();
  TimelinePage& page = page_;
  using Kind = AssignmentMenu::Item::Kind;
  for (const AssignmentMenu::Item& item : menu->items) {
    if (item.kind == Kind::divider) {
      built->addSeparator();
      continue;
    }
    QAction* action = built->addAction(actionText(qt(item.text)));
    if (item.kind == Kind::project) action->setIcon(ProjectColor::menuDot(qt(item.text)));
    QObject::connect(action, &QAction::triggered, &page, [&page, kind = item.kind, options = item.options, completed,
                                                          first] {
      switch (kind) {
        case Kind::project:
        case Kind::change: page.change(completed, options); break;
        case Kind::newProject: page.openQuickProject(completed); break;
        case Kind::rule: page.openRule(first); break;
        case Kind::divider: break;
      }
    });
  }
  return built;
}

EntriesList::Target EntriesList::hit(int row, const QPoint& point) const {
  const QRect rect = visualRect(model_.index(row));
  const EntryLine& line = model_.line(row);
  const FocusEntryGroup& group = model_.groups()[line.group];
  const auto link = line.row ? FocusTimeline::gitHubLink(*line.row) : std::nullopt;
  const LineGeometry geometry = lineGeometry(line, group, rect, link ? qt(link->text) : QString());
  if (geometry.slot.contains(point) && (line.row || group.id.source == TimeSource::automatic)) {
    return menuOf(row) ? Target::menu : Target::none;
  }
  if (link && geometry.link.contains(point)) return Target::link;
  return line.row ? Target::none : Target::toggle;
}

void EntriesList::clickAt(const QPoint& point) {
  const QModelIndex index = indexAt(point);
  if (!index.isValid()) return;
  const int row = index.row();
  const EntryLine line = model_.line(row);
  switch (hit(row, point)) {
    case Target::toggle: page_.toggle(model_.groups()[line.group].id); break;
    case Target::menu: {
      if (!menuOf(row)->enabled) break;
      QMenu* menu = buildMenu(row, this);
      menu->setAttribute(Qt::WA_DeleteOnClose);
      const QRect rect = visualRect(index);
      menu->popup(viewport()->mapToGlobal(QPoint(rect.right() - menuSlot, rect.center().y() + 10)));
      break;
    }
    case Target::link: UrlOpener::open(FocusTimeline::gitHubLink(*line.row)->url); break;
    case Target::none: break;
  }
}

void EntriesList::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) clickAt(event->position().toPoint());
  QListView::mouseReleaseEvent(event);
}

QSize EntriesDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto* model = static_cast<const EntriesModel*>(index.model());
  return {option.rect.width(), EntriesModel::heightOf(model->line(index.row()))};
}

void EntriesDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto* list = static_cast<const EntriesList*>(parent());
  const auto* model = static_cast<const EntriesModel*>(index.model());
  const EntryLine& line = model->line(index.row());
  const FocusEntryGroup& group = model->groups()[line.group];
  const QRectF rect = option.rect;
  const auto link = line.row ? FocusTimeline::gitHubLink(*line.row) : std::nullopt;
  const LineGeometry geometry = lineGeometry(line, group, rect, link ? qt(link->text) : QString());
  const FocusRow& first = line.row ? *line.row : *group.entries.front();

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const QFont titleFont = textFont(TextStyle::body, QFont::Medium);
  const QFont captionFont = textFont(TextStyle::caption);
  const QFont digits = withTabularDigits(textFont(TextStyle::body));
  const QFontMetricsF titleMetrics(titleFont);
  const QFontMetricsF captionMetrics(captionFont);
  std::string title, subtitle, total;
  if (line.row) {
    title = FocusTimeline::entryTitle(*line.row);
    subtitle = FocusTimeline::entrySubtitle(*line.row);
    total = FocusTimeline::duration(line.row->seconds());
    painter->setFont(withTabularDigits(textFont(TextStyle::body)));
    painter->setPen(Theme::text.current());
    painter->drawText(QRectF(geometry.time.left(), geometry.time.top(), geometry.time.width(), titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, qt(list->texts().shortTime(line.row->startedAt)));
    painter->setFont(withTabularDigits(captionFont));
    painter->setPen(Theme::secondary.current());
    painter->drawText(QRectF(geometry.time.left(), geometry.time.top() + titleMetrics.height() + 3,
                             geometry.time.width(), captionMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, qt(list->texts().shortTime(line.row->endedAt)));
  } else {
    title = group.title();
    subtitle = group.subtitle();
    total = FocusTimeline::duration(group.total());
    const bool expanded = list->page().state().expanded(group.id);
    drawSymbol(*painter, expanded ? "chevron.down" : "chevron.right", Theme::secondary.current(), geometry.chevron, 11);
  }
  drawSymbol(*painter, icon(first.timeSource), resolve(RowValues::tint(first)), geometry.icon, 16);
  const double textTop = geometry.text.top() + (line.row ? 0 : (geometry.text.height() - titleMetrics.height() -
                                                                 captionMetrics.height() - 3) / 2);
  painter->setFont(titleFont);
  painter->setPen(Theme::text.current());
  painter->drawText(QRectF(geometry.text.left(), textTop, geometry.text.width(), titleMetrics.height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    elidedLine(titleMetrics, qt(title), geometry.text.width()));
  painter->setFont(captionFont);
  painter->setPen(Theme::secondary.current());
  painter->drawText(QRectF(geometry.text.left(), textTop + titleMetrics.height() + 3, geometry.text.width(),
                           captionMetrics.height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    elidedLine(captionMetrics, qt(subtitle), geometry.text.width()));
  if (link) {
    painter->setPen(Theme::accent.current());
    painter->drawText(geometry.link, Qt::AlignLeft | Qt::AlignVCenter,
                      elidedLine(captionMetrics, qt(link->text), geometry.link.width()));
  }
  painter->setFont(digits);
  painter->setPen(Theme::text.current());
  painter->drawText(geometry.total, Qt::AlignRight | Qt::AlignVCenter, qt(total));
  if (!geometry.slot.isEmpty()) {
    if (const auto menu = list->menuOf(index.row())) drawMenuButton(*painter, geometry.slot, *menu);
  }
  const double dividerLeft = line.row || (index.row() + 1 < model->rowCount() && model->line(index.row() + 1).row)
                                 ? rect.left() + indent
                                 : rect.left();
  painter->fillRect(QRectF(line.row ? dividerLeft : rect.left(), rect.bottom(), rect.width(), 1),
                    Theme::separator.current());
  painter->restore();
}

bool EntriesDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index) {
  auto* list = static_cast<EntriesList*>(view);
  const EntryLine& line = list->entries().line(index.row());
  QString text;
  const LineGeometry geometry = lineGeometry(line, list->entries().groups()[line.group], option.rect, {});
  if (!geometry.slot.isEmpty() && geometry.slot.contains(event->pos())) {
    if (const auto menu = list->menuOf(index.row())) text = qt(menu->tooltip);
  } else if (line.row) {
    text = qt(FocusTimeline::entryTooltip(*line.row));
  } else {
    const bool expanded = list->page().state().expanded(list->entries().groups()[line.group].id);
    text = expanded ? "Collapse entries" : "Show individual entries";
  }
  if (text.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(event->globalPos(), plainToolTip(text), view);
  }
  return true;
}

QWidget* entriesSection(TimelinePage& page, std::shared_ptr<const DayActivity> day, const DateTexts& texts) {
  const auto& state = page.state();
  auto* section = new QWidget;
  section->setObjectName("timeline-entries");
  auto* stack = new QVBoxLayout(section);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(11);
  auto* header = new QHBoxLayout;
  header->addWidget(new HeadingLabel("Entries", 20));
  header->addStretch(1);
  std::vector<QString> labels;
  int selected = 0;
  for (std::size_t i = 0; i < std::size(FocusTimeline::allFilters); ++i) {
    labels.push_back(qt(std::string(label(FocusTimeline::allFilters[i]))));
    if (FocusTimeline::allFilters[i] == state.filter()) selected = int(i);
  }
  auto* filter = new SegmentPicker(labels, selected, [&page](int index) {
    page.setFilter(FocusTimeline::allFilters[index]);
  });
  filter->setObjectName("timeline-filter");
  filter->setAccessibleName("Filter activity");
  header->addWidget(filter);
  stack->addLayout(header);

  const std::vector<const FocusRow*> rows = FocusTimeline::kept(day->blocks, state.filter());
  if (rows.empty()) {
    auto* empty = new ThemedLabel(qt(std::string(FocusTimeline::emptyText(state.filter()))), TextStyle::body,
                                  Theme::secondary);
    empty->setObjectName("timeline-entries-empty");
    empty->setContentsMargins(0, 10, 0, 10);
    stack->addWidget(empty);
    return section;
  }
  if (FocusTimeline::asksForProject(rows, !page.inputs().projects.empty())) {
    auto* prompt = new QHBoxLayout;
    prompt->addWidget(new ThemedLabel("Create a project to assign this time.", TextStyle::body, Theme::secondary));
    auto* create = new QPushButton(QString::fromUtf8("New project\u2026"));
    create->setObjectName("timeline-new-project");
    create->setFlat(true);
    create->setCursor(Qt::PointingHandCursor);
    create->setStyleSheet("QPushButton { color: " + Theme::accent.current().name() + "; border: none; }");
    QObject::connect(create, &QPushButton::clicked, &page, [&page] { page.openQuickProject({}); });
    prompt->addWidget(create);
    prompt->addStretch(1);
    stack->addLayout(prompt);
  }
  auto* divider = new QFrame;
  divider->setFixedHeight(1);
  divider->setStyleSheet("background: " + Theme::separator.current().name(QColor::HexArgb));
  stack->addWidget(divider);
  stack->addSpacing(-11);
  stack->addWidget(new EntriesList(page, day, FocusTimeline::groups(rows), texts));
  return section;
}

}  // namespace pendrel
