// Names, titles and messages from outside shown by the kit and the views that carry them: as written, never as markup.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/runner/ledger_runner.h"
#include "app/ui/diary/diary_parts.h"
#include "app/ui/kit/alert_box.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/compact_sheet.h"
#include "app/ui/kit/display_text.h"
#include "app/ui/kit/heading_label.h"
#include "app/ui/kit/page_header.h"
#include "app/ui/kit/sheet_frame.h"
#include "app/ui/kit/sheet_header.h"
#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/core/date_texts.h"
#include "app/ui/kit/core/isolated_name.h"
#include "app/ui/kit/bounded_menu.h"
#include "app/ui/kit/symbol_pill.h"
#include "app/navigation/billing_texts.h"
#include "app/navigation/settings_keys.h"
#include "app/navigation/settings_tab.h"
#include "app/ui/kit/project_tag.h"
#include "app/ui/kit/selectable_text.h"
#include "app/ui/main/activity_list.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/main/main_window.h"
#include "app/ui/main/page_actions.h"
#include "app/ui/main/period_menu.h"
#include "app/ui/main/sidebar.h"
#include "app/ui/menubar/quick_view.h"
#include "app/ui/rules/installed_apps.h"
#include "app/ui/rules/rule_list_row.h"
#include "app/ui/rules/rule_sheet.h"
#include "app/ui/settings/settings_window.h"
#include "app/ui/timeline/day_sections.h"
#include "tests/app/platform/fake_desktop_probe.h"
#include "tests/app/process_events_until.h"
#include "tests/app/project_fixture.h"
#include "tests/app/qt_application.h"
#include "tests/app/recorder/test_recorder.h"
#include "tests/app/scripted_runner.h"
#include "tests/app/ui/page_views.h"
#include "tests/app/ui/tool_tip_text.h"

namespace pendrel {
namespace {

const QChar ellipsis(0x2026);

// The outside texts every piece is given.
const QString values[] = {
    QStringLiteral("<b>x</b>"),
    QStringLiteral("A & B"),
    QStringLiteral("&lt;"),
    QStringLiteral("<img src=x> <font size=7 color=red>BIG</font>"),
    QString(500, QLatin1Char('w')).replace(100, 9, QStringLiteral(" R&D <i> ")),
    QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD & \u05E2\u05D5\u05DC\u05DD"),
    QStringLiteral("first line\n<b>second</b>"),
    QStringLiteral("Draft [*] notes"),
};

// How Qt is handed a text, which decides how it reads it.
enum class As {
  label,     // a label's or window's text, in its text format
  action,    // a menu action's or stock button's text: "&" marks a shortcut
  painted,   // a button that paints text() itself: "&" is shown, but makes a shortcut
  toolTip,   // shown as rich text when it looks like markup
};

struct Shown {
  QString where;
  As as;
  QString text;
  // The whole text the piece should show: the value, or a sentence holding it.
  QString expected;
  Qt::TextFormat format = Qt::PlainText;
  QKeySequence shortcut = {};
  // A piece that keeps to one line shows a line break as a space.
  bool oneLine = false;
};

// A line feed may stand as a space on a one-line label, and "…" for a cut
// part, as long as something of the value is left on either side of it.
bool showsAsWritten(QString shown, QString expected) {
  shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
  expected.replace(QLatin1Char('\n'), QLatin1Char(' '));
  if (shown == expected) return true;
  const qsizetype cut = shown.indexOf(ellipsis);
  if (cut < 0) return false;
  const QString head = shown.left(cut);
  const QString tail = shown.mid(cut + 1);
  return !(head + tail).trimmed().isEmpty() && head.size() + tail.size() < expected.size() &&
         expected.startsWith(head) && expected.endsWith(tail);
}

// What a tooltip shows, as Qt decides between plain and rich text.

void expectShown(const Shown& shown) {
  SCOPED_TRACE(shown.where.toStdString());
  if (shown.oneLine) {
    EXPECT_EQ(shown.text, oneLine(shown.text)) << "more than one line";
  }
  switch (shown.as) {
    case As::label:
      EXPECT_EQ(shown.format, Qt::PlainText);
      EXPECT_TRUE(showsAsWritten(shown.text, shown.expected)) << shown.text.toStdString();
      break;
    case As::action:
      EXPECT_TRUE(QKeySequence::mnemonic(shown.text).isEmpty()) << shown.text.toStdString();
      EXPECT_TRUE(showsAsWritten(QString(shown.text).replace(QStringLiteral("&&"), QStringLiteral("&")),
                                 shown.expected))
          << shown.text.toStdString();
      break;
    case As::painted:
      EXPECT_TRUE(shown.shortcut.isEmpty()) << shown.shortcut.toString().toStdString();
      EXPECT_TRUE(showsAsWritten(shown.text, shown.expected)) << shown.text.toStdString();
      break;
    case As::toolTip:
      // A tooltip carries the whole value, line feeds and all.
      EXPECT_EQ(test::toolTipText(shown.text), shown.expected) << shown.text.toStdString();
      break;
  }
}

// What a label draws: a themed label's one-line and elided form, an elided label's text as fitted.
Shown label(const QString& where, const QLabel* label, const QString& expected) {
  if (!label) return {where + " (missing)", As::label, QString(), expected};
  Shown shown{where, As::label, label->text(), expected, label->textFormat()};
  if (const auto* themed = qobject_cast<const ThemedLabel*>(label)) {
    shown.text = themed->shownText();
    shown.oneLine = !themed->wordWrap();
  }
  if (qobject_cast<const ElidedLabel*>(label)) shown.oneLine = true;
  return shown;
}

Shown painted(const QString& where, const QAbstractButton& button, const QString& expected) {
  return {where, As::painted, button.text(), expected, Qt::PlainText, button.shortcut()};
}

Shown toolTip(const QString& where, const QString& tip, const QString& expected) {
  return {where, As::toolTip, tip, expected};
}

std::string jsonString(const QString& text) {
  std::string quoted = "\"";
  for (const char c : text.toStdString()) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// A model that shows the snapshot it is handed.
struct ShowingModel : LedgerModel {
  using LedgerModel::display;
};

// A desktop without a display to read windows from.
std::unique_ptr<DesktopProbe> displaylessDesktop() {
  auto desktop = std::make_unique<test::FakeDesktopProbe>();
  desktop->reason = "No display.";
  return desktop;
}

// The tray's quick view with one project named `name` and a last block in an app of that name.
std::vector<Shown> quickView(const QString& name) {
  constexpr double now = 1'700'000'000'000.0;
  test::TestRecorder recorder(displaylessDesktop());
  ShowingModel model;
  auto snapshot = std::make_shared<Snapshot>();
  snapshot->projects = {{.name = name.toStdString()}};
  model.display(snapshot);
  test::ScriptedRunner runner;
  auto made = std::make_unique<MenuBarQuickView>(recorder, model, MenuBarQuickView::Actions{[] {}, [] {}, [] {}},
                                                 runner.runner(), [] { return now; });
  MenuBarQuickView& view = *made;
  view.show();
  const std::string block = R"({"id":"b1","app_name":)" + jsonString(name) +
                            R"(,"app_id":"org.example.App","closed":true,"ignored":false,"project":)" +
                            jsonString(name) + R"(,"started_at":)" + std::to_string(now - 3'600'000) +
                            R"(,"ended_at":)" + std::to_string(now - 600'000) + R"(,"time_source":"automatic"})";
  runner.answer(0, R"({"day":"2023-11-14","day_start":0,"day_end":1,"blocks":[)" + block + R"(],"agents":[]})");
  std::vector<Shown> shown;
  for (const QLabel* each : view.findChildren<QLabel*>()) {
    if (!each->text().isEmpty()) shown.push_back(label("quick view label " + each->text(), each, each->text()));
  }
  const auto* row = view.findChild<QWidget*>("projectRow:" + name);
  const QList<QLabel*> rowLabels = row ? row->findChildren<QLabel*>() : QList<QLabel*>();
  shown.push_back(label("quick view project row", rowLabels.isEmpty() ? nullptr : rowLabels.front(), name));
  QMenu* menu = view.assignButton() ? view.assignButton()->menu() : nullptr;
  if (menu) {
    emit menu->aboutToShow();
    EXPECT_LE(menu->sizeHint().width(), popupWidthLimit(menu));
  }
  bool listed = false;
  for (const QAction* action : menu ? menu->actions() : QList<QAction*>()) {
    // The project's entry: its name on one line, or cut to the menu's width with the whole name as its tooltip.
    const QString text = QString(action->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
    const bool cut = text != oneLine(name) && text.contains(ellipsis) && test::toolTipText(action->toolTip()) == name;
    if (action->isSeparator() || (text != oneLine(name) && !cut)) continue;
    listed = true;
    Shown item{"quick view assign menu", As::action, action->text(), name};
    item.oneLine = true;
    shown.push_back(item);
    if (cut) shown.push_back(toolTip("quick view assign menu's cut entry", action->toolTip(), name));
  }
  EXPECT_TRUE(listed) << "no assign menu entry for the project";
  made.reset();
  Ledger::waitForAll();
  return shown;
}

// A name as a sentence holds it: isolated when its direction could reorder the words around it.
QString inSentence(const QString& name) { return QString::fromStdString(isolatedName(name.toStdString())); }

// The main window's pages at its default size over a hand-made snapshot of the selected period, without a ledger.
struct Pages {
  FocusRecorder recorder;
  ShowingModel model;
  std::shared_ptr<Snapshot> snapshot = std::make_shared<Snapshot>();
  std::unique_ptr<Dashboard> dashboard;

  Pages() {
    const LedgerRange range = model.period().range("UTC");
    snapshot->start = range.start;
    snapshot->endExclusive = range.endExclusive;
    snapshot->timezone = "UTC";
    snapshot->currency = "EUR";
  }

  // Shows `page` of the snapshot as it now is, laid out in the window.
  Dashboard& show(const Page& page) {
    model.display(snapshot);
    DashboardViews views = test::pageBodies();
    views.pageActions = pageActions;
    views.periodMenu = periodMenu;
    views.headerSubtitle = headerSubtitle;
    dashboard = std::make_unique<Dashboard>(recorder, model, std::move(views));
    dashboard->resize(MainWindow::defaultSize);
    dashboard->showPage(page);
    dashboard->show();
    settle();
    return *dashboard;
  }

  // Until the shown page's content is laid out in the window.
  void settle() {
    test::processEventsUntil([this] {
      const auto* content = dashboard->findChild<QWidget*>("pendrel-content");
      return content && content->isVisibleTo(dashboard.get());
    }, 5000);
    QCoreApplication::processEvents();
  }
};

// Whether `widget` is shown whole within `root`'s rectangle.
bool within(const QWidget& root, const QWidget* widget) {
  if (!widget || !widget->isVisibleTo(&root)) return false;
  return root.rect().contains(QRect(widget->mapTo(&root, QPoint(0, 0)), widget->size()));
}

// The client page's actions for a client named `name`: their tooltips name it.
std::vector<Shown> clientPageActions(const QString& name) {
  Pages pages;
  pages.snapshot->clients = {name.toStdString()};
  Dashboard& dashboard = pages.show(Page::client(name.toStdString()));
  const std::unique_ptr<QWidget> actions(pageActions(dashboard, *pages.snapshot));
  std::vector<Shown> shown;
  const std::pair<const char*, QString> expected[] = {
      {"new-project", "Create a project for " + inSentence(name)},
      {"edit-client", "Rename " + inSentence(name) + " or change its icon"},
      {"client-billing", "Rates and the monthly cap for " + inSentence(name)},
  };
  for (const auto& [object, tip] : expected) {
    const auto* button = actions ? actions->findChild<QAbstractButton*>(object) : nullptr;
    shown.push_back(toolTip(QStringLiteral("client page action ") + object, button ? button->toolTip() : QString(), tip));
  }
  return shown;
}

// The sidebar's menu of a client named `name`: one line per item, within a third of the screen.
std::vector<Shown> sidebarClientMenu(const QString& name) {
  Pages pages;
  pages.snapshot->clients = {name.toStdString()};
  pages.snapshot->projects = {test::project("Site", name.toStdString())};
  Dashboard& dashboard = pages.show(Page::overview());
  const auto sections = dashboard.sidebar()->sections();
  if (sections.empty()) return {{"sidebar client section (missing)", As::action, QString(), name}};
  const std::unique_ptr<QMenu> menu = dashboard.sidebar()->contextMenu(sections.front()->header());
  if (!menu) return {{"sidebar client menu (missing)", As::action, QString(), name}};
  emit menu->aboutToShow();
  EXPECT_LE(menu->sizeHint().width(), popupWidthLimit(menu.get()));
  const QStringList expected = {"Show " + inSentence(name), "New project for " + inSentence(name) + QChar(0x2026)};
  std::vector<Shown> shown;
  for (qsizetype i = 0; i < expected.size() && i < menu->actions().size(); ++i) {
    Shown item{"sidebar client menu", As::action, menu->actions()[i]->text(), expected[i]};
    item.oneLine = true;
    shown.push_back(item);
  }
  return shown;
}

// The Projects page filtered to a client named `name`: its pill keeps to one line, and it and the page's actions
// stay in the window.
std::vector<Shown> projectsFilter(const QString& name) {
  Pages pages;
  pages.snapshot->clients = {name.toStdString()};
  pages.snapshot->projects = {test::project("Site", name.toStdString())};
  Dashboard& dashboard = pages.show(Page::projects());
  dashboard.setProjectFilter(name);
  const auto shownPill = [&dashboard, &name]() -> const SymbolPill* {
    for (const auto* pill : dashboard.findChildren<SymbolPill*>("client-filter")) {
      if (pill->text() == name && pill->isVisibleTo(&dashboard)) return pill;
    }
    return nullptr;
  };
  test::processEventsUntil([&shownPill] { return shownPill() != nullptr; }, 5000);
  pages.settle();
  const SymbolPill* pill = shownPill();
  if (!pill) return {{"client filter (missing)", As::painted, QString(), name}};
  EXPECT_TRUE(within(dashboard, pill)) << "client filter";
  const auto* newProject = dashboard.findChild<PillButton*>("new-project");
  EXPECT_TRUE(within(dashboard, newProject)) << "New project";
  // Ordinary texts beside it stay whole.
  if (newProject) {
    EXPECT_EQ(newProject->shownText(), newProject->text());
  }
  Shown filter{"client filter", As::painted, pill->shownText(), name, Qt::PlainText, pill->shortcut()};
  filter.oneLine = true;
  return {filter};
}

// A figure beside a name: shown whole and inside `root` at its default width, while the name shortens.
void expectWholeFigure(const QWidget& root, const ThemedLabel* figure, const QString& where) {
  ASSERT_NE(figure, nullptr) << where.toStdString();
  EXPECT_TRUE(within(root, figure)) << where.toStdString() << " outside";
  EXPECT_EQ(figure->shownText(), figure->text()) << where.toStdString();
  EXPECT_GE(figure->width(), figure->sizeHint().width()) << where.toStdString();
}

// The width the main window gives a page's content at its default size.
int defaultContentWidth() {
  Pages pages;
  const Dashboard& dashboard = pages.show(Page::overview());
  const auto* content = dashboard.findChild<QScrollArea*>("pendrel-content");
  return content ? content->viewport()->width() : 0;
}

// The Overview's billing line of a project named `name`: the amount stays whole.
std::vector<Shown> billingLineFigure(const QString& name) {
  Pages pages;
  BillingSummary::ProjectBill project{name.toStdString(), "time", {{"you", "2", "113", {}, {}, {}, "226"}}, "226"};
  BillingSummary::ClientBill bill;
  bill.client = "Acme";
  bill.projects = {project};
  bill.total = "226";
  pages.snapshot->billing = BillingSummary{};
  pages.snapshot->billing->currency = "EUR";
  pages.snapshot->billing->clients = {bill};
  Dashboard& dashboard = pages.show(Page::overview());
  const auto* line = dashboard.findChild<QWidget*>("billing-line");
  if (!line) return {{"billing line (missing)", As::label, QString(), name}};
  const auto* amount = line->findChild<ThemedLabel*>("amount");
  expectWholeFigure(dashboard, amount, "billing amount");
  if (amount) {
    EXPECT_TRUE(amount->text().contains(QStringLiteral("226"))) << amount->text().toStdString();
  }
  return {label("billing line title", line->findChild<QLabel*>("line-title"),
                inSentence(name) + QString::fromUtf8(" \u00B7 ") +
                    QString::fromStdString(BillingTexts::lineTitle(project.lines.front())))};
}

// The Timeline's agent totals for a folder named `name`: tokens and run time stay whole.
std::vector<Shown> agentTotalsFigures(const QString& name) {
  AgentTotals totals;
  DayAgent agent;
  agent.provider = "codex";
  agent.folder = "/work/" + name.toStdString();
  agent.tokens = 1'234'567;
  agent.runtimeMillis = 5'400'000;
  agent.runtimeMethod = "turn elapsed";
  totals.setAgents({agent});
  totals.resize(defaultContentWidth(), totals.sizeHint().height());
  totals.show();
  QCoreApplication::processEvents();
  expectWholeFigure(totals, totals.findChild<ThemedLabel*>("agent-tokens"), "tokens");
  expectWholeFigure(totals, totals.findChild<ThemedLabel*>("agent-runtime"), "run time");
  return {label("agent destination", totals.findChild<QLabel*>("agent-destination"),
                inSentence(QString::fromStdString(agent.destination())) + QString::fromUtf8(" \u00B7 Unassigned"))};
}

// A rule of keyword and project `name` in the 540-wide rules sheet: the keyword and the tag share the row, each
// shortened with "…", and the Edit button stays.
std::vector<Shown> ruleRow(const QString& name) {
  FocusRule rule;
  rule.field = "window";
  rule.keyword = name.toStdString();
  rule.project = name.toStdString();
  FocusRecorder recorder;
  RuleListRow row(recorder, rule, true, false, [] {});
  row.setFixedWidth(540 - 2 * 24);
  row.show();
  QCoreApplication::processEvents();
  // The tag view has no meta-object of its own to find it by.
  const ProjectTagView* tag = nullptr;
  for (const QWidget* child : row.findChildren<QWidget*>()) {
    if (const auto* view = dynamic_cast<const ProjectTagView*>(child)) tag = view;
  }
  EXPECT_TRUE(within(row, tag)) << "project tag";
  EXPECT_TRUE(within(row, row.findChild<QWidget*>("edit-rule"))) << "Edit button";
  std::vector<Shown> shown{label("rule keyword", row.findChild<QLabel*>("rule-keyword"), name)};
  if (tag && tag->width() < tag->tag().size().width()) shown.push_back(toolTip("cut project tag", tag->toolTip(), name));
  return shown;
}

// The rule sheet made from an app named `name`, installed or matched by name: it keeps to its 540 width, with the
// kinds, Track / Do Not Track and the project picker whole in it.
std::vector<Shown> ruleSheetFromApp(const QString& name) {
  FocusRecorder recorder;
  std::vector<Shown> shown;
  for (const std::optional<std::string>& appID : {std::optional<std::string>("org.example.App"), std::optional<std::string>()}) {
    const std::string kind = appID ? "installed app" : "app by name";
    RuleSheet sheet(recorder, {.appHint = AppHint{appID, name.toStdString()}}, {{.name = "Site"}}, nullptr);
    sheet.show();
    QCoreApplication::processEvents();
    EXPECT_LE(sheet.width(), 540) << kind;
    for (const char* part : {"rule-kind", "rule-track", "project"}) {
      EXPECT_TRUE(within(sheet, sheet.findChild<QWidget*>(part))) << kind << " " << part;
    }
    const auto* chooser = sheet.appField()->findChild<QWidget*>("app-chooser");
    EXPECT_TRUE(within(sheet, chooser)) << kind << " app chooser";
    if (appID) shown.push_back(label("rule sheet app", sheet.appField()->findChild<QLabel*>("app-name"), name));
  }
  return shown;
}

// The details popover of a row whose folder, task and branch are `name`, opened from the top right of the screen:
// the popover stays on the screen, and each line inside it.
std::vector<Shown> detailsPopover(const QString& name) {
  Activity activity;
  activity.provider = "codex";
  activity.folder = "/work/" + name.toStdString();
  activity.task = name.toStdString();
  activity.branch = name.toStdString();
  activity.lastAt = 1.7e12;
  ActivityList list(false);
  list.activities().setActivities({activity}, "EUR");
  list.resize(700, 200);
  const QRect screen = list.screen()->availableGeometry();
  list.move(screen.right() + 1 - list.width(), screen.top());
  list.show();
  test::processEventsUntil([&list] { return list.isVisible(); }, 5000);
  list.showDetails(activity.id());
  const QFrame* popover = list.detailsPopover();
  if (!popover) return {{"details popover (missing)", As::label, QString(), name}};
  EXPECT_TRUE(screen.contains(popover->frameGeometry()))
      << popover->frameGeometry().x() << "," << popover->frameGeometry().y() << " " << popover->frameGeometry().width()
      << "x" << popover->frameGeometry().height();
  // The lines may scroll up and down, never sideways.
  for (const QWidget* line : popover->findChildren<QWidget*>()) {
    if (!qobject_cast<const QLabel*>(line) && !qobject_cast<const SelectableText*>(line)) continue;
    const int left = line->mapTo(popover, QPoint(0, 0)).x();
    EXPECT_TRUE(left >= 0 && left + line->width() <= popover->width()) << "details line";
  }
  const auto* folder = popover->findChild<SelectableText*>();
  return {{"details folder", As::label, folder ? folder->toPlainText() : QString(), QString::fromStdString(*activity.folder)}};
}

// Settings ▸ Integrations with a Chrome profile named `name` in Chrome's Local State: the browser card stays within
// the window, the profile's client picker keeps its ideal size, and every button of the card stays in sight.
std::vector<Shown> integrationsChromeProfile(const QString& name) {
  const std::string config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::create_directories(config + "/google-chrome");
  {
    std::ofstream state(config + "/google-chrome/Local State", std::ios::trunc);
    state << R"({"profile": {"info_cache": {"Profile 1": {"name": )" << jsonString(name) << "}}}}";
  }
  test::TestRecorder recorder(displaylessDesktop());
  ShowingModel model;
  auto snapshot = std::make_shared<Snapshot>();
  snapshot->clients = {"Acme"};
  model.display(snapshot);
  SettingsTab::shared().set(QString::fromUtf8(SettingsKeys::integrationsSettingsTab.data()));
  SettingsWindow window(recorder, model);
  window.open();
  const auto profileName = [&window]() -> const QLabel* {
    const auto* row = window.findChild<QWidget*>("chrome-profile");
    return row && row->isVisibleTo(&window) ? row->findChild<QLabel*>("chrome-profile-name") : nullptr;
  };
  test::processEventsUntil([&profileName] { return profileName() != nullptr; }, 5000);
  QCoreApplication::processEvents();
  std::filesystem::remove(config + "/google-chrome/Local State");
  // Within the window's width; the page scrolls up and down.
  const auto across = [&window](const QWidget* widget) {
    if (!widget || !widget->isVisibleTo(&window)) return false;
    const int left = widget->mapTo(&window, QPoint(0, 0)).x();
    return left >= 0 && left + widget->width() <= window.width();
  };
  const auto* card = window.findChild<QWidget*>("browser-extension-card");
  EXPECT_TRUE(across(card)) << "browser card";
  const auto* picker = window.findChild<QWidget*>("chrome-profile-client");
  EXPECT_TRUE(across(picker)) << "client picker";
  if (picker) {
    EXPECT_EQ(picker->width(), picker->minimumWidth()) << "client picker";
  }
  int buttons = 0;
  for (const QAbstractButton* button : card ? card->findChildren<QAbstractButton*>() : QList<QAbstractButton*>()) {
    if (!button->isVisibleTo(&window)) continue;
    ++buttons;
    EXPECT_TRUE(across(button)) << button->text().toStdString();
  }
  EXPECT_GE(buttons, 3) << "Copy, Show folder and Check again";
  return {label("chrome profile name", profileName(), name)};
}

struct Piece {
  const char* name;
  std::function<std::vector<Shown>(const QString&)> show;
};

const Piece pieces[] = {
    {"page header",
     [](const QString& value) {
       PageHeader header(value, value, nullptr, [] {}, nullptr);
       std::vector<Shown> shown{label("title", header.title(), value), label("subtitle", header.subtitle(), value)};
       header.setSubtitle(QStringLiteral("Reports for ") + value + QStringLiteral("."));
       shown.push_back(label("later subtitle", header.subtitle(), QStringLiteral("Reports for ") + value + "."));
       return shown;
     }},
    {"heading",
     [](const QString& value) {
       HeadingLabel heading(value, sectionTitleSize);
       return std::vector<Shown>{label("heading", &heading, value)};
     }},
    {"sheet title",
     [](const QString& value) {
       CompactSheet compact(value, QStringLiteral("Save"), 420);
       compact.winId();
       SheetFrame frame(SheetHeading{.title = value, .chips = {value}, .subtitle = value}, QStringLiteral("Save"));
       frame.winId();
       // A chip of any length leaves the header within a sheet's width.
       EXPECT_LE(frame.header()->sizeHint().width(), 540);
       return std::vector<Shown>{label("compact sheet", compact.titleLabel(), value),
                                 {"compact sheet window", As::label, compact.windowHandle()->title(), value},
                                 label("sheet header", frame.header()->titleLabel(), value),
                                 label("sheet subtitle", frame.header()->subtitleLabel(), value),
                                 {"sheet window", As::label, frame.windowHandle()->title(), value}};
     }},
    {"elided label",
     [](const QString& value) {
       std::vector<Shown> shown;
       for (const int lines : {1, 2}) {
         for (const int width : {80, 2000}) {
           ElidedLabel elided(value, Qt::ElideMiddle, lines);
           elided.resize(width, elided.heightForWidth(width));
           shown.push_back(label(QStringLiteral("%1 lines at %2").arg(lines).arg(width), &elided, value));
         }
       }
       return shown;
     }},
    {"alert",
     [](const QString& value) {
       const std::unique_ptr<QMessageBox> alert(
           makeAlert(QMessageBox::Warning, QStringLiteral("Quillfen"), value, value, QMessageBox::Ok, nullptr));
       return std::vector<Shown>{
           label("text", alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), value),
           label("informative text", alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")), value)};
     }},
    {"tooltip",
     [](const QString& value) {
       CircleButton button("xmark", value, false);
       return std::vector<Shown>{toolTip("circle button", button.toolTip(), value),
                                 toolTip("plain tooltip", plainToolTip(value), value)};
     }},
    {"menu action",
     [](const QString& value) {
       SheetMenu field({{{1, value}}}, 1);
       std::unique_ptr<QMenu> menu(field.buildMenu(nullptr));
       return std::vector<Shown>{{"sheet menu", As::action, menu->actions().front()->text(), value},
                                 {"action text", As::action, actionText(value), value}};
     }},
    {"quick view row", quickView},
    {"client page actions", clientPageActions},
    {"sidebar client menu", sidebarClientMenu},
    {"projects filter", projectsFilter},
    {"billing line beside its amount", billingLineFigure},
    {"agent totals beside their figures", agentTotalsFigures},
    {"rule row", ruleRow},
    {"rule sheet from an app", ruleSheetFromApp},
    {"details popover", detailsPopover},
    {"integrations chrome profile", integrationsChromeProfile},
    {"diary chip",
     [](const QString& value) {
       const DiarySource source{value.toStdString(), "https://example.com/notes"};
       DiarySourceChip chip(source);
       return std::vector<Shown>{painted("chip", chip, value),
                                 toolTip("chip", chip.toolTip(), value + "\nhttps://example.com/notes")};
     }},
    {"agent pill",
     [](const QString& value) {
       AgentPresence::Connection connection;
       connection.client = value.toStdString();
       connection.seenAt = 1000;
       const DateTexts texts("en_US", TimeZone::utc());
       DiaryAgentPill pill;
       const DiaryPageTexts::Pill connected =
           DiaryPageTexts::pill(AgentPresence::Status::connected(connection), 2000, texts);
       pill.show(connected);
       std::vector<Shown> shown{painted("connected pill", pill, value + " connected")};
       const DiaryPageTexts::Pill away =
           DiaryPageTexts::pill(AgentPresence::Status::away(1000, connection), 2000, texts);
       pill.show(away);
       const QString help = QString::fromStdString(away.help);
       EXPECT_TRUE(help.startsWith(value));
       shown.push_back(toolTip("away pill", pill.toolTip(), help));
       return shown;
     }},
    {"app field",
     [](const QString& value) {
       AppRuleField field(value.toStdString(), "org.example.App", false, false);
       return std::vector<Shown>{label("app name", field.findChild<QLabel*>(QStringLiteral("app-name")), value)};
     }},
};

TEST(OutsideTextTest, EveryPieceShowsOutsideTextAsWrittenNeverAsMarkupOrAShortcut) {
  test::application();
  for (const Piece& piece : pieces) {
    for (const QString& value : values) {
      SCOPED_TRACE(std::string(piece.name) + " given " + value.left(60).toStdString());
      const std::vector<Shown> shown = piece.show(value);
      EXPECT_FALSE(shown.empty());
      for (const Shown& each : shown) expectShown(each);
    }
  }
}

TEST(OutsideTextTest, ATooltipThatLooksLikeMarkupIsEscapedAndOtherTooltipsStayPlain) {
  EXPECT_EQ(plainToolTip(QStringLiteral("Alpha 1 h")), QStringLiteral("Alpha 1 h"));
  EXPECT_EQ(plainToolTip(QStringLiteral("A & B\nsecond")), QStringLiteral("A & B\nsecond"));
  const QString escaped = plainToolTip(QStringLiteral("<img src=x>  two\nlines"));
  EXPECT_FALSE(escaped.contains(QStringLiteral("<img")));
  EXPECT_EQ(test::toolTipText(escaped), QStringLiteral("<img src=x>  two\nlines"));
}

TEST(OutsideTextTest, ALongTooltipWrapsWithinTheScreen) {
  test::application();
  for (const QString& value : {QStringLiteral("Create a project for ") + QString(300, QLatin1Char('W')) + " & Co",
                               QStringLiteral("Consolidated ").repeated(40)}) {
    SCOPED_TRACE(value.left(30).toStdString());
    const QString tip = plainToolTip(value);
    EXPECT_EQ(test::toolTipText(tip), value);
    QToolTip::showText(QPoint(0, 0), tip);
    QWidget* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->inherits("QTipLabel") && window->isVisible()) shown = window;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_LE(shown->width(), shown->screen()->availableGeometry().width());
    QToolTip::hideText();
  }
}

}  // namespace
}  // namespace pendrel
