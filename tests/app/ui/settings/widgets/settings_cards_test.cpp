// The settings card kit: the integration card's badge and lines, the set-up step, the command row and its copy button.
#include "app/ui/settings/settings_cards.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QTest>

#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/sheet_step.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/settings/command_button.h"
#include "app/ui/settings/settings_heading.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

class SettingsCardsTest : public ::testing::Test {
 protected:
  QApplication& app = test::application();
};

TEST_F(SettingsCardsTest, TheBadgeFollowsConnectedAndProblem) {
  struct Case {
    bool connected;
    std::optional<std::string> problem;
    QString text;
    std::string symbol;
    QString tooltip;
    QColor fill, ink;
  };
  const QColor white(Qt::white);
  const std::vector<Case> cases = {
      {false, std::nullopt, "Not connected", "circle.dashed", "Not connected yet", SheetTheme::soft.current(),
       SheetTheme::label.current()},
      {false, "gh is not signed in", "Not connected", "circle.dashed", "gh is not signed in",
       SheetTheme::soft.current(), SheetTheme::label.current()},
      {true, "gh is not signed in", "Needs attention", "exclamationmark.triangle.fill", "gh is not signed in",
       PlatformColors::orange.current(), white},
      {true, std::nullopt, "Active", "checkmark.circle.fill", "Connected and working", PlatformColors::green.current(),
       white},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString() + " / " + c.problem.value_or("(none)"));
    IntegrationCard card({.title = "GitHub", .icon = "terminal", .connected = c.connected, .problem = c.problem,
                          .purpose = "Reads your pull requests."});
    IntegrationBadgeView* badge = card.badge();
    EXPECT_EQ(QString::fromStdString(badge->badge().text), c.text);
    EXPECT_EQ(badge->badge().symbol, c.symbol);
    EXPECT_TRUE(Symbols::exists(c.symbol));
    EXPECT_EQ(badge->toolTip(), c.tooltip);
    EXPECT_EQ(badge->accessibleName(), "GitHub: " + c.text);
    EXPECT_EQ(badge->fillColor(), c.fill);
    EXPECT_EQ(badge->textColor(), c.ink);
    // The drawn capsule: its fill in the middle of its left end, its corners outside it.
    const QImage drawn = badge->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(3, drawn.height() / 2), c.fill);
    EXPECT_NE(drawn.pixelColor(0, 0), c.fill);
  }
}

TEST_F(SettingsCardsTest, TheAccountLineReadsNotConnectedWithoutAnAccountAndStaysOnOneLine) {
  IntegrationCard card({.title = "Toggl Track", .icon = "timer", .connected = true,
                        .purpose = "Imports your Toggl Track projects and time entries into the ledger, never the other "
                                   "way, whenever you ask it to and not on its own."});
  card.resize(320, card.heightForWidth(320) > 0 ? card.heightForWidth(320) : 400);
  card.show();
  EXPECT_EQ(card.accountLabel()->text(), "Not connected");
  EXPECT_EQ(card.badge()->badge().text, "Active");
  card.setState({.title = "Toggl Track", .icon = "timer", .connected = true,
                 .account = std::string(200, 'a') + " <b>ann@example.com</b>", .purpose = "p"});
  EXPECT_EQ(card.accountLabel()->text(), QString(200, 'a') + " <b>ann@example.com</b>");
  EXPECT_EQ(card.accountLabel()->textFormat(), Qt::PlainText);
  EXPECT_FALSE(card.accountLabel()->wordWrap());
  EXPECT_TRUE(card.purposeLabel()->wordWrap());
  const int line = card.purposeLabel()->fontMetrics().height();
  card.setState({.title = "Toggl Track", .icon = "timer", .purpose = QString(40, 'w').replace("w", "word ").toStdString()});
  EXPECT_GT(card.purposeLabel()->heightForWidth(280), 2 * line);
  EXPECT_EQ(card.accountLabel()->text(), "Not connected");
  EXPECT_EQ(card.icon()->size(), QSize(32, 32));
  EXPECT_EQ(card.layout()->contentsMargins(), QMargins(14, 14, 14, 14));
}

TEST_F(SettingsCardsTest, AStepShowsItsNumberOrACheckMark) {
  for (const auto& [number, done] : std::vector<std::pair<long long, bool>>{{1, false}, {10, false}, {3, true}}) {
    SCOPED_TRACE(number);
    IntegrationStep step(number, "Install the extension", done);
    EXPECT_EQ(step.marker()->size(), QSize(22, 22));
    EXPECT_EQ(step.marker()->done(), done);
    EXPECT_EQ(step.marker()->numberText(), QString::number(number));
    EXPECT_EQ(step.marker()->font().families(), withTabularDigits(QFont()).families());
    EXPECT_TRUE(step.textLabel()->wordWrap());
  }
}

TEST_F(SettingsCardsTest, CopyPutsOnlyTheCommandOnTheClipboardAndReadsCopiedUntilTheCommandChanges) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  auto* earlier = new QMimeData;
  earlier->setHtml("<b>earlier</b>");
  earlier->setText("earlier");
  clipboard->setMimeData(earlier);
  const QString command = "claude mcp add quillfen -- /opt/Quillfen/bin/PendrelCLI mcp --access=read --db=" +
                          QString(300, 'x');
  CommandButton row(command);
  row.resize(400, 30);
  row.show();
  EXPECT_EQ(row.height(), 30);
  EXPECT_EQ(row.layout()->contentsMargins(), QMargins(10, 0, 4, 0));
  CommandCopyButton* copy = row.copyButton();
  EXPECT_EQ(copy->text(), "Copy");
  EXPECT_EQ(copy->sizeHint().height(), 22);
  EXPECT_EQ(copy->font().pixelSize(), 12);
  // A command longer than the row stays on one line.
  EXPECT_LE(row.textLabel()->height(), 30);
  QTest::mouseClick(copy, Qt::LeftButton);
  EXPECT_EQ(copy->text(), "Copied");
  EXPECT_EQ(clipboard->text(), command);
  EXPECT_FALSE(clipboard->mimeData()->hasHtml());
  QTest::mouseClick(copy, Qt::LeftButton);
  EXPECT_EQ(copy->text(), "Copied");
  row.setCommand(command);
  EXPECT_EQ(copy->text(), "Copied");
  row.setCommand("codex mcp add quillfen");
  EXPECT_EQ(copy->text(), "Copy");
  EXPECT_EQ(row.textLabel()->fullText(), "codex mcp add quillfen");
  QTest::mouseClick(copy, Qt::LeftButton);
  EXPECT_EQ(clipboard->text(), "codex mcp add quillfen");
  EXPECT_EQ(copy->drawnOpacity(), 1.0);
  copy->setDown(true);
  EXPECT_EQ(copy->drawnOpacity(), 0.7);
}

TEST_F(SettingsCardsTest, HeadingsShowTheirTitleCharacterForCharacter) {
  QWidget page;
  for (const QString title : {"Credentials & external requests", "Don’t track an app or site…", "<b>Local</b>"}) {
    SCOPED_TRACE(title.toStdString());
    const QLabel* heading = PendrelSettingsHeading::make(title, &page);
    EXPECT_EQ(heading->text(), title);
    EXPECT_EQ(heading->textFormat(), Qt::PlainText);
    EXPECT_EQ(heading->font(), systemFont(13, QFont::DemiBold));
  }
}

}  // namespace
}  // namespace pendrel
