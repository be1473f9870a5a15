// The sidebar's rows, groups, context menus and bottom bar, always drawn dark.
#include "app/ui/main/sidebar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "app/model/core/snapshot.h"
#include "app/navigation/project_groups.h"
#include "app/ui/editors/busy_hold.h"
#include "app/ui/kit/application_palette.h"
#include "app/ui/kit/bounded_menu.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/core/isolated_name.h"
#include "app/ui/kit/display_text.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/main/sidebar_expansion.h"

namespace pendrel {

namespace {

constexpr int rowHeight = 28;
constexpr int headerHeight = 26;
constexpr int rowInset = 10;
constexpr int rowPadding = 8;
constexpr int iconSlot = 18;
constexpr int iconGap = 9;
constexpr int dotSize = 7;
constexpr int circleSize = 26;

QColor white(qreal alpha) { return QColor::fromRgbF(1, 1, 1, float(alpha)); }

QString qtext(const std::string& value) { return QString::fromStdString(value); }

// The row whose highlight follows the page: none counts as the Overview, a client's page as Clients.
Page highlighted(const std::optional<Page>& page) {
  if (!page) return Page::overview();
  if (page->kind == Page::Kind::client) return Page::clients();
  return *page;
}

// The Review count: the snapshot's activity without a project.
int unassignedCount(const Snapshot& snapshot) {
  return int(std::count_if(snapshot.activity.begin(), snapshot.activity.end(),
                           [](const Activity& activity) { return !activity.project; }));
}

// The add menu's face: "plus" in a circle of the selected-sidebar colour.
class AddButton : public QAbstractButton {
 public:
  explicit AddButton(QWidget* parent) : QAbstractButton(parent) {
    setAccessibleName("Add a project or client");
    setToolTip("Add a project or client");
    setProperty("symbol", "plus");
    setFixedSize(circleSize, circleSize);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.45);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::sidebarSelected.current());
    painter.drawEllipse(rect());
    const int size = 13;
    painter.drawPixmap(QPointF((width() - size) / 2.0, (height() - size) / 2.0),
                       Symbols::pixmap("plus", white(0.85), size, devicePixelRatioF()));
  }
};

}  // namespace

NavRow::NavRow(Page page, const QString& title, std::string symbol, QWidget* parent)
    : QAbstractButton(parent), page_(std::move(page)), symbol_(std::move(symbol)) {
  setPaintedText(*this, title);
  setAccessibleName(title);
  setProperty("symbol", qtext(symbol_));
  setFont(systemFont(13));
  setFixedHeight(rowHeight);
}

NavRow::NavRow(const std::string& project, QWidget* parent)
    : QAbstractButton(parent), page_(Page::project(project)), project_(project) {
  setPaintedText(*this, qtext(project));
  setAccessibleName(qtext(project));
  setFont(systemFont(13));
  setFixedHeight(rowHeight);
  setContextMenuPolicy(Qt::CustomContextMenu);
}

void NavRow::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  setAccessibleDescription(selected ? "selected" : QString());
  update();
}

QString NavRow::badge() const { return count_ > 0 ? QLocale().toString(count_) : QString(); }

void NavRow::setCount(int count) {
  if (count == count_) return;
  count_ = count;
  update();
}

QSize NavRow::sizeHint() const { return {160, rowHeight}; }

void NavRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF background = QRectF(rect()).adjusted(rowInset, 0, -rowInset, 0);
  if (selected_) painter.fillPath(roundedRect(background, 8), Theme::sidebarSelected.current());

  const int left = rowInset + rowPadding;
  const QRectF slot(left, 0, iconSlot, height());
  if (project_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(ProjectColor::color(std::optional<QString>(qtext(*project_))));
    painter.drawEllipse(QRectF(slot.center().x() - dotSize / 2.0, slot.center().y() - dotSize / 2.0, dotSize, dotSize));
  } else {
    const int size = 13;
    painter.drawPixmap(QPointF(slot.center().x() - size / 2.0, slot.center().y() - size / 2.0),
                       Symbols::pixmap(symbol_, white(selected_ ? 0.9 : 0.55), size, devicePixelRatioF()));
  }

  int right = width() - rowInset - rowPadding;
  if (count_ > 0) {
    const QFont caption = textFont(TextStyle::caption);
    painter.setFont(caption);
    painter.setPen(white(0.45));
    const QString value = badge();
    const int advance = QFontMetrics(caption).horizontalAdvance(value);
    painter.drawText(QRect(right - advance, 0, advance, height()), Qt::AlignVCenter | Qt::AlignRight, value);
    right -= advance + 4;
  }
  painter.setFont(systemFont(13, selected_ ? QFont::DemiBold : QFont::Normal));
  painter.setPen(white(selected_ ? 1.0 : 0.82));
  const int titleLeft = left + iconSlot + iconGap;
  const QRect titleRect(titleLeft, 0, std::max(0, right - titleLeft), height());
  painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
                   elidedLine(QFontMetrics(painter.font()), text(), titleRect.width()));
}

GroupHeader::GroupHeader(const QString& title, bool expanded, QWidget* parent)
    : QAbstractButton(parent), expanded_(expanded) {
  setPaintedText(*this, title);
  setAccessibleName(title);
  setFont(systemFont(11, QFont::DemiBold));
  setFixedHeight(headerHeight);
  connect(this, &GroupHeader::clicked, this, [this] { setExpanded(!expanded_); });
}

void GroupHeader::setExpanded(bool expanded) {
  expanded_ = expanded;
  update();
}

QSize GroupHeader::sizeHint() const { return {160, headerHeight}; }

void GroupHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(font());
  painter.setPen(white(0.5));
  const int left = rowInset + rowPadding;
  const int arrow = 8;
  const int right = width() - rowInset - rowPadding;
  painter.drawText(QRect(left, 0, right - left - arrow - 4, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   elidedLine(QFontMetrics(font()), text(), right - left - arrow - 4));
  // The disclosure arrow: pointing down while expanded, right while collapsed.
  QPainterPath path;
  const QPointF centre(right - arrow / 2.0, height() / 2.0);
  if (expanded_) {
    path.moveTo(centre + QPointF(-3.5, -1.5));
    path.lineTo(centre + QPointF(0, 2));
    path.lineTo(centre + QPointF(3.5, -1.5));
  } else {
    path.moveTo(centre + QPointF(-1.5, -3.5));
    path.lineTo(centre + QPointF(2, 0));
    path.lineTo(centre + QPointF(-1.5, 3.5));
  }
  QPen pen(white(0.45), 1.5);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  painter.drawPath(path);
}

GroupSection::GroupSection(const std::string& id, const QString& title, bool expanded, QWidget* parent)
    : QWidget(parent), id_(id), header_(new GroupHeader(title, expanded, this)),
      body_(new QWidget(this)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(0);
  column->addWidget(header_);
  auto* rows = new QVBoxLayout(body_);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(2);
  column->addWidget(body_);
  body_->setVisible(header_->expanded());
  connect(header_, &GroupHeader::clicked, this, [this] {
    SidebarExpansion::setExpanded(id_, header_->expanded());
    // Shows what is stored, which is what the next window reads too.
    const bool stored = SidebarExpansion::expanded(id_);
    header_->setExpanded(stored);
    body_->setVisible(stored);
  });
}

// The groups shown, compared to tell whether a new snapshot changes them.
struct Sidebar::Outline {
  struct Group {
    std::string id;
    std::string title;
    std::vector<std::string> projects;
    friend bool operator==(const Group&, const Group&) = default;
  };
  std::vector<Group> groups;
  std::vector<ProjectGroup> source;
  friend bool operator==(const Outline& a, const Outline& b) { return a.groups == b.groups; }
};

Sidebar::Sidebar(Dashboard& dashboard, QWidget* parent)
    : QWidget(parent), dashboard_(dashboard), outline_(std::make_unique<Outline>()) {
  setObjectName("pendrel-navigation");
  setAccessibleName("pendrel-navigation");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  list_ = new QScrollArea(this);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setWidgetResizable(true);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->viewport()->setAutoFillBackground(false);
  // The sidebar is dark whatever the appearance; the scroll bar Qt draws takes the dark palette to match.
  list_->verticalScrollBar()->setPalette(ApplicationPalette::make(true));
  auto* rows = new QWidget;
  auto* rowsColumn = new QVBoxLayout(rows);
  rowsColumn->setContentsMargins(0, 8, 0, 8);
  rowsColumn->setSpacing(2);
  const std::tuple<const char*, const char*, Page> pages[] = {
      {"Overview", "chart.bar", Page::overview()}, {"Timeline", "calendar", Page::timeline()},
      {"Diary", "book", Page::diary()},            {"Review", "tray", Page::review()},
      {"Reports", "doc.text", Page::reports()},    {"Clients", "person", Page::clients()},
      {"Projects", "folder", Page::projects()},
  };
  for (const auto& [title, symbol, page] : pages) {
    auto* row = new NavRow(page, title, symbol, rows);
    connect(row, &NavRow::clicked, this, [this, page = page] { dashboard_.showPage(page); });
    rowsColumn->addWidget(row);
    pageRows_.push_back(row);
  }
  groups_ = new QVBoxLayout;
  groups_->setContentsMargins(0, 0, 0, 0);
  groups_->setSpacing(0);
  rowsColumn->addLayout(groups_);
  rowsColumn->addStretch(1);
  list_->setWidget(rows);
  // The scroll area fills what it holds with the palette's colour; the chrome must show through.
  rows->setAutoFillBackground(false);
  column->addWidget(list_, 1);

  auto* bar = new QWidget(this);
  bar->setObjectName("sidebar-bottom-bar");
  auto* barColumn = new QVBoxLayout(bar);
  barColumn->setContentsMargins(12, 10, 12, 10);
  barColumn->setSpacing(8);
  const DashboardViews& views = dashboard_.views();
  if (views.updateNotice) {
    if (QWidget* notice = views.updateNotice()) barColumn->addWidget(notice);
  }
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  add_ = new AddButton(bar);
  // Rows stay active while the model is busy; only adding waits.
  holdWhileBusy(*add_, dashboard_.model());
  addMenu_ = new BoundedMenu(this);
  addMenu_->addAction(QString::fromUtf8("New project\u2026"), this,
                      [this] { dashboard_.setSheet(Sheet{Sheet::ProjectEditor{}}); });
  addMenu_->addAction(QString::fromUtf8("New client\u2026"), this, [this] { dashboard_.setSheet(Sheet{Sheet::Client{}}); });
  connect(add_, &QAbstractButton::clicked, this,
          [this] { addMenu_->popup(add_->mapToGlobal(QPoint(0, add_->height()))); });
  buttons->addWidget(add_);
  buttons->addStretch(1);
  settings_ = new CircleButton("slider.horizontal.3", "Settings", true, bar);
  settings_->setToolTip("Settings (Ctrl+,)");
  // The selected settings page stays as it is.
  connect(settings_, &CircleButton::clicked, this, [this] {
    if (dashboard_.views().openSettings) dashboard_.views().openSettings();
  });
  buttons->addWidget(settings_);
  barColumn->addLayout(buttons);
  column->addWidget(bar);

  connect(&ProjectColor::choices(), &ProjectColor::Choices::changed, this, [this] { update(); });
  refresh();
}

Sidebar::~Sidebar() = default;

void Sidebar::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  if (dashboard_.views().startUpdateChecker) dashboard_.views().startUpdateChecker();
}

void Sidebar::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Theme::chrome.current()); }

void Sidebar::refresh() {
  const auto& snapshot = dashboard_.model().snapshot();
  const Page current = highlighted(dashboard_.page());
  for (NavRow* row : pageRows_) {
    row->setSelected(row->page() == current);
    if (row->page() == Page::review()) row->setCount(snapshot ? unassignedCount(*snapshot) : 0);
  }

  auto outline = std::make_unique<Outline>();
  if (snapshot) outline->source = projectGroups(*snapshot);
  for (const ProjectGroup& group : outline->source) {
    Outline::Group entry{group.id(), group.title, {}};
    for (const Project& project : group.projects) entry.projects.push_back(project.name);
    outline->groups.push_back(std::move(entry));
  }
  if (!(*outline == *outline_)) {
    outline_ = std::move(outline);
    rebuildGroups();
  }
  for (GroupSection* section : sections_) {
    for (NavRow* row : section->body()->findChildren<NavRow*>()) {
      row->setSelected(dashboard_.page() == row->page());
    }
  }
  update();
}

void Sidebar::rebuildGroups() {
  const int scroll = list_->verticalScrollBar()->value();
  for (GroupSection* section : sections_) {
    groups_->removeWidget(section);
    delete section;
  }
  sections_.clear();
  QWidget* rows = list_->widget();
  const std::set<QString> collapsed = SidebarExpansion::collapsedGroups();
  for (const ProjectGroup& group : outline_->source) {
    const std::string id = group.id();
    auto* section = new GroupSection(id, qtext(group.title), !collapsed.contains(QString::fromStdString(id)), rows);
    if (group.client) {
      section->fillMenu = [this, client = *group.client](QMenu& menu) { fillClientMenu(menu, client); };
      section->header()->setContextMenuPolicy(Qt::CustomContextMenu);
      connect(section->header(), &QWidget::customContextMenuRequested, this, [this, section](const QPoint& at) {
        if (auto menu = contextMenu(section->header())) menu->exec(section->header()->mapToGlobal(at));
      });
    }
    auto* body = static_cast<QVBoxLayout*>(section->body()->layout());
    if (group.client && group.projects.empty()) {
      auto* none = new QLabel("No projects", section->body());
      none->setObjectName("no-projects");
      none->setFont(systemFont(13));
      none->setTextInteractionFlags(Qt::NoTextInteraction);
      QPalette palette = none->palette();
      palette.setColor(QPalette::WindowText, white(0.25));
      none->setPalette(palette);
      none->setContentsMargins(rowInset + rowPadding, 4, rowInset, 4);
      none->setContextMenuPolicy(Qt::CustomContextMenu);
      connect(none, &QWidget::customContextMenuRequested, this, [this, none](const QPoint& at) {
        if (auto menu = contextMenu(none)) menu->exec(none->mapToGlobal(at));
      });
      body->addWidget(none);
    }
    for (const Project& project : group.projects) {
      auto* row = new NavRow(project.name, section->body());
      connect(row, &NavRow::clicked, this, [this, row] { dashboard_.showPage(row->page()); });
      connect(row, &QWidget::customContextMenuRequested, this, [this, row](const QPoint& at) {
        if (auto menu = contextMenu(row)) menu->exec(row->mapToGlobal(at));
      });
      body->addWidget(row);
    }
    groups_->addWidget(section);
    sections_.push_back(section);
  }
  list_->widget()->adjustSize();
  list_->verticalScrollBar()->setValue(scroll);
}

std::vector<NavRow*> Sidebar::rows() const {
  std::vector<NavRow*> out = pageRows_;
  for (GroupSection* section : sections_) {
    if (!section->body()->isVisibleTo(section)) continue;
    for (NavRow* row : section->body()->findChildren<NavRow*>()) out.push_back(row);
  }
  return out;
}

std::vector<GroupSection*> Sidebar::sections() const { return sections_; }

std::unique_ptr<QMenu> Sidebar::contextMenu(QWidget* item) const {
  // Client and project names may be of any length: the menu stays within a third of the screen.
  std::unique_ptr<QMenu> menu = std::make_unique<BoundedMenu>();
  if (auto* row = qobject_cast<NavRow*>(item); row && row->project()) {
    fillProjectMenu(*menu, *row->project());
    return menu;
  }
  for (GroupSection* section : sections_) {
    const bool ofSection = item == section->header() || item->parentWidget() == section->body();
    if (ofSection && section->fillMenu) {
      section->fillMenu(*menu);
      return menu;
    }
  }
  return nullptr;
}

void Sidebar::fillProjectMenu(QMenu& menu, const std::string& name) const {
  const auto& snapshot = dashboard_.model().snapshot();
  if (!snapshot) return;
  const auto found = std::find_if(snapshot->projects.begin(), snapshot->projects.end(),
                                  [&](const Project& project) { return project.name == name; });
  if (found == snapshot->projects.end()) return;
  Dashboard& dashboard = dashboard_;
  menu.addAction(QString::fromUtf8("Edit project\u2026"), &dashboard, [&dashboard, project = *found] {
    dashboard.setSheet(Sheet{Sheet::ProjectEditor{std::nullopt, project, std::nullopt}});
  });
  menu.addAction(QString::fromUtf8("Billing rates\u2026"), &dashboard, [&dashboard, name] {
    dashboard.setSheet(Sheet{Sheet::Billing{BillingEditor::Scope::project, name}});
  });
}

void Sidebar::fillClientMenu(QMenu& menu, const std::string& client) const {
  Dashboard& dashboard = dashboard_;
  const QString name = actionText(qtext(isolatedName(client)));
  menu.addAction("Show " + name, &dashboard, [&dashboard, client] { dashboard.showPage(Page::client(client)); });
  menu.addAction("New project for " + name + QString::fromUtf8("\u2026"), &dashboard, [&dashboard, client] {
    dashboard.setSheet(Sheet{Sheet::ProjectEditor{std::nullopt, std::nullopt, client}});
  });
  menu.addAction(QString::fromUtf8("Edit client\u2026"), &dashboard,
                 [&dashboard, client] { dashboard.setSheet(Sheet{Sheet::Client{client}}); });
}

}  // namespace pendrel
