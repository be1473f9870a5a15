// The Diary page: its frame, the reactions that reload it, and the content state it shows.
#include "app/ui/diary/diary_page.h"

#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>

#include "app/model/app_route.h"
#include "app/platform/system_events.h"
#include "app/ui/diary/core/diary_page_texts.h"
#include "app/ui/diary/diary_editors.h"
#include "app/ui/diary/diary_markdown_view.h"
#include "app/ui/diary/diary_parts.h"
#include "app/ui/diary/diary_retro_rows.h"
#include "app/ui/diary/diary_timeline.h"
#include "app/ui/kit/bounded_menu.h"
#include "app/ui/kit/busy_indicator.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/layout_clearing.h"
#include "app/ui/kit/page_header.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/symbol_pill.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"
#include "core/engine/base/text.h"

namespace pendrel {

namespace {

constexpr int pageWidth = 1120;

// `inner`, at most the page's width, centred in a full-width row.
QWidget* centred(QWidget* inner, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  inner->setParent(row);
  inner->setMaximumWidth(pageWidth);
  layout->addStretch(1);
  layout->addWidget(inner, 1000);
  layout->addStretch(1);
  return row;
}

QString text(const std::string& value) { return QString::fromStdString(value); }

// A symbol before a label, 6 apart, in the label's colour; the label takes the rest of the row.
QHBoxLayout* symbolRow(const char* symbol, ThemeColor color, int size, QWidget* label) {
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  auto* icon = new QLabel(label->parentWidget());
  icon->setPixmap(Symbols::pixmap(symbol, color.current(), size, label->devicePixelRatioF()));
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addWidget(label, 1);
  return row;
}

}  // namespace

DiaryPage::DiaryPage(DiarySetupSheet::Inputs setup, DiaryPageModel& model, QWidget* host, QWidget* parent)
    : QWidget(parent), setup_(std::move(setup)), host_(host), model_(&model) {
  setObjectName("diary-page");
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->setSpacing(0);
  frame->addWidget(centred(buildHeader(), this));
  auto* rule = new FilledSurface(Theme::hairline, this);
  rule->setFixedHeight(1);
  frame->addWidget(rule);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("diary-scroll");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  auto* column = new QWidget;
  content_ = new QVBoxLayout(column);
  content_->setContentsMargins(28, 18, 28, 24);
  content_->setSpacing(22);
  auto* holder = centred(column, nullptr);
  holder->setAutoFillBackground(false);
  // Growing as the timeline's cards come, they repaint only what they gained, not every card in view.
  column->setAttribute(Qt::WA_StaticContents);
  holder->setAttribute(Qt::WA_StaticContents);
  scroll_->setWidget(holder);
  frame->addWidget(scroll_, 1);
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (timeline_) timeline_->follow(scroll_->viewport());
    fillRetroList();
  });
  connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, &DiaryPage::fillRetroList);

  connect(model_, &DiaryPageModel::changed, this, &DiaryPage::refresh);
  if (setup_.events) connect(setup_.events, &SystemEvents::diaryChanged, model_, &DiaryPageModel::reload);
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive && isVisible()) model_->reload();
  });
  presenceTimer_.setInterval(static_cast<int>(AgentPresence::interval * 1000));
  connect(&presenceTimer_, &QTimer::timeout, model_, &DiaryPageModel::loadPresence);
  AppRoute::shared().observeDiarySetup(this, [this](bool requested) { takeRequest(requested); });
  refresh();
}

DiaryPage::~DiaryPage() {
  // A long timeline goes a slice at a time, not all while the window waits.
  if (timeline_) timeline_->retire();
}

QWidget* DiaryPage::buildHeader() {
  auto* actions = new QWidget;
  auto* row = new QHBoxLayout(actions);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  pill_ = new DiaryAgentPill(actions);
  connect(pill_, &QAbstractButton::clicked, this, &DiaryPage::openSetup);
  row->addWidget(pill_, 0, Qt::AlignVCenter);
  filter_ = new SymbolPill("All projects", "line.3.horizontal.decrease", SymbolPill::Place::leading, false, actions);
  filter_->setObjectName("diary-filter");
  filter_->setAccessibleName("Filter by client or project");
  menu_ = new BoundedMenu(filter_);
  connect(filter_, &QAbstractButton::clicked, this, [this] {
    refreshFilterMenu();
    menu_->popup(filter_->mapToGlobal(QPoint(0, filter_->height() + 4)));
  });
  row->addWidget(filter_, 0, Qt::AlignVCenter);
  setupButton_ = new SymbolPill("Set up diary\u2026", "gearshape", SymbolPill::Place::leading, false, actions);
  setupButton_->setObjectName("diary-setup");
  connect(setupButton_, &QAbstractButton::clicked, this, &DiaryPage::openSetup);
  row->addWidget(setupButton_, 0, Qt::AlignVCenter);

  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(28, 24, 28, 16);
  layout->setSpacing(14);
  header_ = new PageHeader("Diary", "All projects", nullptr, {}, actions, column);
  layout->addWidget(header_);
  scale_ = new SheetSegments({{0, "Days"}, {1, "Months"}, {2, "Quarters"}, {3, "Years"}}, 0, column);
  scale_->setObjectName("diary-scale");
  scale_->setAccessibleName("Scale");
  // Four equal segments, each wide enough for the longest title.
  scale_->setFixedWidth(4 * 84);
  connect(scale_, &SheetChoiceRow::selectionChanged, this,
          [this](const QVariant& value) { model_->setScale(static_cast<DiaryScale>(value.toInt())); });
  layout->addWidget(scale_, 0, Qt::AlignLeft);
  return column;
}

void DiaryPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Laid out now, the timeline has the width to measure its cards at: those in view are made before the page
  // first paints, and the rest come in slices after it.
  if (timeline_) timeline_->fill(scroll_->verticalScrollBar()->value() + scroll_->viewport()->height());
  presenceTimer_.start();
  model_->reload();
  takeRequest(AppRoute::shared().diarySetup());
}

void DiaryPage::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  presenceTimer_.stop();
}

void DiaryPage::takeRequest(bool requested) {
  // A hidden page leaves the request for when it appears.
  if (!requested || !isVisible()) return;
  QTimer::singleShot(0, &AppRoute::shared(), [] { AppRoute::shared().setDiarySetup(false); });
  openSetup();
}

void DiaryPage::openSetup() {
  if (model_->inputs().projects.empty() || sheet_) return;
  DiarySetupSheet::Inputs inputs = setup_;
  inputs.projects = model_->inputs().projects;
  inputs.project = model_->project();
  inputs.didChange = [page = QPointer<DiaryPage>(this)](const std::string& project) {
    if (page) page->model_->didChange(project);
  };
  sheet_ = new DiarySetupSheet(std::move(inputs), host_ ? host_.data() : window());
  sheet_->setAttribute(Qt::WA_DeleteOnClose);
  sheet_->open();
}

void DiaryPage::editEntry(const DiaryEntry& entry) {
  if (editor_) return;
  openEditor(new DiaryEntryEditor(model_->inputs().database, entry, reloader(), host_ ? host_.data() : window()));
}

void DiaryPage::editRetro(const DiaryRetro& retro) {
  if (editor_) return;
  openEditor(new DiaryRetroEditor(model_->inputs().database, retro, reloader(), host_ ? host_.data() : window()));
}

std::function<void()> DiaryPage::reloader() const {
  // The model outlives the page, which may be made again while an editor is open.
  return [model = QPointer<DiaryPageModel>(model_)] {
    if (model) model->reload();
  };
}

void DiaryPage::openEditor(DiaryEditSheet* editor) {
  editor_ = editor;
  editor->setAttribute(Qt::WA_DeleteOnClose);
  editor->open();
}

void DiaryPage::refresh() {
  const DiaryPageModel& model = *model_;
  const DateTexts& texts = dates();
  header_->setSubtitle(text(
      DiaryPageTexts::status(model.client(), model.project(), model.shown(), model.clock(), texts, model.now())));
  pill_->show(DiaryPageTexts::pill(model.presence(), model.now(), texts));
  setPaintedText(*filter_, text(DiaryPageTexts::filterLabel(model.client(), model.project())));
  filter_->updateGeometry();
  const bool hasProjects = !model.inputs().projects.empty();
  pill_->setEnabled(hasProjects);
  setupButton_->setEnabled(hasProjects);
  scale_->setSelection(static_cast<int>(model.scale()));
  rebuildContent();
}

void DiaryPage::refreshFilterMenu() {
  menu_->clear();
  const auto addGroup = [this](const QString& title, const QString& all, const std::vector<std::string>& names,
                               const std::optional<std::string>& chosen,
                               std::function<void(const std::optional<std::string>&)> choose) {
    menu_->addSection(title);
    auto* group = new QActionGroup(menu_);
    const auto add = [&](const QString& label, const std::optional<std::string>& value) {
      QAction* action = menu_->addAction(actionText(label));
      action->setCheckable(true);
      action->setChecked(value == chosen);
      group->addAction(action);
      connect(action, &QAction::triggered, this, [choose, value] { choose(value); });
    };
    add(all, std::nullopt);
    for (const auto& name : names) add(text(name), name);
  };
  std::vector<std::string> projects;
  for (const auto& project : DiaryPageTexts::filteredProjects(model_->inputs().projects, model_->client())) {
    projects.push_back(project.name);
  }
  addGroup("Client", "All clients", model_->inputs().clients, model_->client(), [this](const auto& value) { model_->setClient(value); });
  addGroup("Project", "All projects", projects, model_->project(),
           [this](const auto& value) { model_->setProject(value); });
}

void DiaryPage::rebuildContent() {
  const int scrolled = scroll_->verticalScrollBar()->value();
  const DiaryPageModel& model = *model_;
  const bool days = !model.error() && model.currentDay() && model.oldest() && !model.kind();
  std::optional<DiaryTimelineView::Inputs> timeline;
  if (days) timeline = timelineInputs();
  if (timeline_) content_->removeWidget(timeline_);
  // The shown timeline stays, with every row that did not change; the rest of the content is made anew.
  if (timeline_ && timeline && timeline_->keeps(*timeline)) {
    timeline_->update(std::move(*timeline));
    timeline.reset();
  } else if (timeline_) {
    timeline_->retire();
    timeline_ = nullptr;
  }
  clearLayoutLater(content_);
  retroList_ = nullptr;
  retroScroll_.reset();
  if (model.error()) {
    content_->addWidget(errorState());
  } else if (!model.currentDay()) {
    content_->addWidget(busyRow("Loading diary\u2026", nullptr));
  } else if (!model.oldest()) {
    content_->addWidget(emptyState());
  } else if (model.kind()) {
    addRetroContent(scrolled);
  } else {
    if (!timeline_) timeline_ = new DiaryTimelineView(std::move(*timeline));
    content_->addWidget(timeline_);
    if (model.hasEarlierDays()) {
      auto* earlier = new PillButton("Show earlier days");
      earlier->setObjectName("diary-earlier");
      connect(earlier, &QAbstractButton::clicked, model_, &DiaryPageModel::showEarlierDays);
      // In a widget of its own, so the next rebuild takes the button away with it.
      auto* holder = new QWidget;
      auto* row = new QHBoxLayout(holder);
      row->setContentsMargins(106, 0, 0, 0);
      row->addWidget(earlier);
      row->addStretch(1);
      content_->addWidget(holder);
    }
  }
  content_->addStretch(1);
  if (timeline_) {
    // The cards above the place scrolled to are made at once, the rest in slices.
    timeline_->fill(scrolled + scroll_->viewport()->height());
    // A replaced timeline outlives its page for a while, so the page is the context.
    QTimer::singleShot(0, this, [this, scrolled, shown = QPointer<DiaryTimelineView>(timeline_)] {
      if (!shown || shown != timeline_) return;
      scroll_->verticalScrollBar()->setValue(scrolled);
      timeline_->follow(scroll_->viewport());
    });
  }
}

DiaryTimelineView::Inputs DiaryPage::timelineInputs() {
  const DiaryPageModel& model = *model_;
  DiaryEntryCard::Options card;
  card.showProject = !model.project();
  card.maximumWidth = DiaryMarkdownView::measure(14) + 32;
  card.copy = [this](const DiaryEntry& entry) { copyStandup(entry); };
  card.edit = [this](const DiaryEntry& entry) { editEntry(entry); };
  const QMargins margins = content_->contentsMargins();
  return {model.sharedRows(), model.currentDay(), dates(), model.now(), card, model.copied(),
          std::min(scroll_->viewport()->width(), pageWidth) - margins.left() - margins.right()};
}

const DateTexts& DiaryPage::dates() {
  const TimeZone zone = model_->zone();
  if (!dates_ || !(dates_->zone() == zone)) dates_.emplace("en_US", zone);
  return *dates_;
}

void DiaryPage::addRetroContent(int scrolled) {
  const DiaryPageModel& model = *model_;
  if (model.notice()) {
    auto* holder = new QWidget;
    auto* notice = new ThemedLabel(text(*model.notice()), TextStyle::callout, Theme::secondary, std::nullopt, holder);
    notice->setObjectName("diary-retro-notice");
    notice->setWordWrap(true);
    QHBoxLayout* row = symbolRow("info.circle", Theme::secondary, 13, notice);
    // In line with the cards.
    row->setContentsMargins(106, 0, 0, 0);
    holder->setLayout(row);
    content_->addWidget(holder);
  }
  DiaryRetroRowsView::Inputs inputs;
  inputs.rows = model.retroRows();
  inputs.stats = model.retroStats();
  inputs.canRequest = DiaryRetroList::canRequest(model.filters());
  inputs.card.showProject = !model.project();
  inputs.card.maximumWidth = DiaryMarkdownView::measure(14) + 32;
  inputs.card.rewrite = [this](const DiaryRetro& retro) { model_->requestRetro(retro.period, retro.project); };
  inputs.card.edit = [this](const DiaryRetro& retro) { editRetro(retro); };
  inputs.write = [this](const DiaryPeriod& period) { model_->requestRetro(period, model_->project()); };
  retroList_ = new DiaryRetroRowsView(std::move(inputs));
  retroScroll_ = scrolled > 0 ? std::optional(scrolled) : std::nullopt;
  connect(retroList_, &DiaryRetroRowsView::resized, this, &DiaryPage::fillRetroList);
  content_->addWidget(retroList_);
}

void DiaryPage::fillRetroList() {
  // Before the first layout the list has no place to measure.
  if (!retroList_ || retroList_->height() == 0) return;
  QScrollBar* bar = scroll_->verticalScrollBar();
  const int viewport = scroll_->viewport()->height();
  const int bottom = retroList_->mapTo(scroll_->widget(), QPoint(0, retroList_->height())).y();
  // A list made again by a reload keeps its place: rows are made down to where the view was.
  const int seen = retroScroll_.value_or(bar->value()) + viewport;
  if (!retroList_->complete() && bottom - seen < viewport) return retroList_->buildMore();
  if (retroScroll_ && (bar->maximum() >= *retroScroll_ || retroList_->complete())) {
    const int value = *std::exchange(retroScroll_, std::nullopt);
    bar->setValue(value);
  }
}

QWidget* DiaryPage::errorState() {
  auto* box = new QWidget;
  box->setObjectName("diary-error");
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* message = new ThemedLabel(text(*model_->error()), TextStyle::body, Theme::secondary, std::nullopt, box);
  message->setWordWrap(true);
  column->addLayout(symbolRow("exclamationmark.circle", Theme::secondary, 14, message));
  auto* retry = new PillButton("Retry", false, box);
  connect(retry, &QAbstractButton::clicked, model_, &DiaryPageModel::reload);
  column->addWidget(retry, 0, Qt::AlignLeft);
  return box;
}

QWidget* DiaryPage::emptyState() {
  auto* box = new BlockSurface(12);
  box->setObjectName("diary-empty");
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(10);
  auto* heading = new ThemedLabel("Your diary starts here", TextStyle::body, Theme::text, std::nullopt, box);
  heading->setFont(systemFont(16, QFont::Bold));
  column->addLayout(symbolRow("book.pages", Theme::text, 16, heading));
  auto* body = new ThemedLabel(
      "Pick a project and copy its prompt into Codex, Claude Code or any agent. It writes a short entry for each "
      "workday from your commits, pull requests and notes, and it shows up here.",
      TextStyle::callout, Theme::secondary, std::nullopt, box);
  body->setWordWrap(true);
  column->addWidget(body);
  column->addSpacing(4);
  auto* button = new PillButton(text(DiaryPageTexts::setupTitle(model_->project())), true, box);
  button->setObjectName("diary-empty-setup");
  button->setEnabled(!model_->inputs().projects.empty());
  connect(button, &QAbstractButton::clicked, this, &DiaryPage::openSetup);
  column->addWidget(button, 0, Qt::AlignLeft);
  return box;
}

void DiaryPage::copyStandup(const DiaryEntry& entry) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  // The X11 clipboard tells no failure, so a write counts as done.
  clipboard->setText(text(pythonStripped(entry.standup())));
  model_->setCopied(DiaryPageTexts::copyKey(entry));
}

}  // namespace pendrel
