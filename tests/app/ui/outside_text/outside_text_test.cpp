// Names, titles and messages from outside shown by the kit and the views that carry them: as written, never as markup.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTextDocument>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <memory>

#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/runner/ledger_runner.h"
#include "app/ui/diary/diary_parts.h"
#include "app/ui/kit/alert_box.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/compact_sheet.h"
#include "app/ui/kit/heading_label.h"
#include "app/ui/kit/page_header.h"
#include "app/ui/kit/sheet_frame.h"
#include "app/ui/kit/sheet_header.h"
#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/core/date_texts.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/main/page_actions.h"
#include "app/ui/menubar/quick_view.h"
#include "app/ui/rules/installed_apps.h"
#include "tests/app/platform/fake_desktop_probe.h"
#include "tests/app/qt_application.h"
#include "tests/app/recorder/test_recorder.h"
#include "tests/app/scripted_runner.h"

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
QString shownToolTip(const QString& tip) {
  if (!Qt::mightBeRichText(tip)) return tip;
  QTextDocument document;
  document.setHtml(tip);
  return document.toPlainText();
}

void expectShown(const Shown& shown) {
  SCOPED_TRACE(shown.where.toStdString());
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
      EXPECT_EQ(shownToolTip(shown.text), shown.expected) << shown.text.toStdString();
      break;
  }
}

Shown label(const QString& where, const QLabel* label, const QString& expected) {
  if (!label) return {where + " (missing)", As::label, QString(), expected};
  return {where, As::label, label->text(), expected, label->textFormat()};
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

// The tray's quick view with one project named `name` and a last block in an app of that name.
std::vector<Shown> quickView(const QString& name) {
  constexpr double now = 1'700'000'000'000.0;
  auto desktop = std::make_unique<test::FakeDesktopProbe>();
  desktop->reason = "No display.";
  test::TestRecorder recorder(std::move(desktop));
  struct Model : LedgerModel {
    using LedgerModel::display;
  } model;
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
  if (menu) emit menu->aboutToShow();
  bool listed = false;
  for (const QAction* action : menu ? menu->actions() : QList<QAction*>()) {
    if (action->isSeparator() || action->text().replace(QStringLiteral("&&"), QStringLiteral("&")) != name) continue;
    listed = true;
    shown.push_back({"quick view assign menu", As::action, action->text(), name});
  }
  EXPECT_TRUE(listed) << "no assign menu entry for the project";
  made.reset();
  Ledger::waitForAll();
  return shown;
}

// The main window's pages over a hand-made snapshot, without a ledger.
struct Pages {
  struct Model : LedgerModel {
    using LedgerModel::display;
  };
  FocusRecorder recorder;
  Model model;
  Dashboard dashboard{recorder, model, DashboardViews{}};
};

// The client page's actions for a client named `name`: their tooltips name it.
std::vector<Shown> clientPageActions(const QString& name) {
  Pages pages;
  auto snapshot = std::make_shared<Snapshot>();
  snapshot->clients = {name.toStdString()};
  pages.model.display(snapshot);
  pages.dashboard.showPage(Page::client(name.toStdString()));
  const std::unique_ptr<QWidget> actions(pageActions(pages.dashboard, *snapshot));
  std::vector<Shown> shown;
  const std::pair<const char*, QString> expected[] = {
      {"new-project", "Create a project for " + name},
      {"edit-client", "Rename " + name + " or change its icon"},
      {"client-billing", "Rates and the monthly cap for " + name},
  };
  for (const auto& [object, tip] : expected) {
    const auto* button = actions ? actions->findChild<QAbstractButton*>(object) : nullptr;
    shown.push_back(toolTip(QStringLiteral("client page action ") + object, button ? button->toolTip() : QString(), tip));
  }
  return shown;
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
       SheetFrame frame(SheetHeading{.title = value}, QStringLiteral("Save"));
       frame.winId();
       return std::vector<Shown>{label("compact sheet", compact.titleLabel(), value),
                                 {"compact sheet window", As::label, compact.windowHandle()->title(), value},
                                 label("sheet header", frame.header()->titleLabel(), value),
                                 {"sheet window", As::label, frame.windowHandle()->title(), value}};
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
  EXPECT_EQ(shownToolTip(escaped), QStringLiteral("<img src=x>  two\nlines"));
}

}  // namespace
}  // namespace pendrel
