#include <gtest/gtest.h>

#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "app/ui/kit/sheet_copy_row.h"
#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/sheet_mode_picker.h"
#include "app/ui/kit/sheet_step.h"
#include "app/ui/kit/sheet_theme.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

class SheetGuidesTest : public ::testing::Test {
 protected:
  void SetUp() override { test::application(); }
};

QList<SheetModeOption> modes() {
  return {{"codex", "Codex", "Writes with the Codex CLI", "play.fill"},
          {"claude", "Claude", "Writes with Claude Code", "moon.zzz"},
          {"manual", "By hand", "You write it yourself, every day, with no agent involved at all", "xmark"}};
}

TEST_F(SheetGuidesTest, AModePickerSeparatesEveryTwoCardsAndMarksTheCurrentOne) {
  SheetModePicker picker(modes(), "claude");
  picker.resize(480, picker.sizeHint().height());
  picker.show();
  EXPECT_EQ(picker.separators().size(), 2);
  EXPECT_NEAR(picker.cards()[0]->width(), picker.cards()[1]->width(), 1);
  EXPECT_EQ(picker.separators()[0]->height(), picker.cards()[0]->height());
  EXPECT_FALSE(picker.cards()[0]->current());
  EXPECT_TRUE(picker.cards()[1]->current());
  EXPECT_EQ(picker.cards()[1]->titleColor(), Theme::text.current());

  QSignalSpy picked(&picker, &SheetModePicker::selectionChanged);
  QTest::mouseClick(picker.cards()[2], Qt::LeftButton);
  QTest::mouseClick(picker.cards()[2], Qt::LeftButton);
  EXPECT_EQ(picked.count(), 2);
  EXPECT_EQ(picker.selection().toString(), "manual");
  EXPECT_TRUE(picker.cards()[2]->current());
  EXPECT_FALSE(picker.cards()[1]->current());

  picker.setSelection("none");
  for (SheetModeCard* card : picker.cards()) {
    EXPECT_FALSE(card->current());
    EXPECT_EQ(card->titleColor(), SheetTheme::label.current());
  }
}

TEST_F(SheetGuidesTest, StepsAreLabelledAndJoinedUntilTheLast) {
  QWidget list;
  auto* stack = new QVBoxLayout(&list);
  stack->setSpacing(0);
  auto* first = new SheetStep(1, "Install the CLI", QString("Once per machine."), true, false, new SheetCopyRow("x"));
  auto* second = new SheetStep(2, "Register the server", std::nullopt, false, false);
  auto* last = new SheetStep(3, "Restart the agent", std::nullopt, false, true);
  for (SheetStep* step : {first, second, last}) stack->addWidget(step);
  list.resize(420, list.heightForWidth(420));
  list.show();
  QCoreApplication::processEvents();

  EXPECT_EQ(first->badge()->accessibleName(), "Step 1, done");
  EXPECT_EQ(second->badge()->accessibleName(), "Step 2");
  EXPECT_TRUE(first->badge()->done());
  EXPECT_EQ(first->badge()->size(), QSize(22, 22));
  EXPECT_NE(first->detailLabel(), nullptr);
  EXPECT_EQ(second->detailLabel(), nullptr);

  // Each connector runs from its badge to the bottom of its step, where the next badge begins.
  const QRect line = first->connectorRect();
  EXPECT_EQ(line.top(), first->badge()->geometry().bottom() + 1);
  EXPECT_EQ(line.bottom(), first->height() - 1);
  EXPECT_EQ(first->geometry().bottom() + 1, second->geometry().top());
  EXPECT_TRUE(last->connectorRect().isEmpty());
  EXPECT_EQ(last->height(), last->sizeHint().height());
  // Only the last step goes without the 14 below its texts.
  const QString detail = "So that it reads the new server list.";
  EXPECT_EQ(SheetStep(3, "Restart", detail, false, false).heightForWidth(420) -
                SheetStep(3, "Restart", detail, false, true).heightForWidth(420),
            14);

  const QImage image = list.grab().toImage();
  EXPECT_EQ(image.pixelColor(first->mapTo(&list, line.center())), SheetTheme::border.current());
}

TEST_F(SheetGuidesTest, ACopyRowShowsOneLineAndCopiesTheLinesAsGiven) {
  const QString command = "claude mcp add pendrel \\\n  -- PendrelCLI \\\n  mcp --access=read";
  SheetCopyRow row(command);
  row.resize(900, 32);
  row.show();
  EXPECT_EQ(row.height(), 32);
  EXPECT_EQ(row.textLabel()->shownText(), "claude mcp add pendrel -- PendrelCLI mcp --access=read");
  EXPECT_EQ(row.textLabel()->toolTip(), command);
  EXPECT_EQ(row.copyButton()->text(), "Copy");

  QGuiApplication::clipboard()->setText("something else");
  QTest::mouseClick(row.copyButton(), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), command);
  EXPECT_EQ(row.copyButton()->text(), "Copied");
  row.copyButton()->setCommand("other");
  EXPECT_EQ(row.copyButton()->text(), "Copy");

  // Too long for its row: the beginning and an ellipsis, still 32 high.
  row.resize(200, 32);
  EXPECT_TRUE(row.textLabel()->shownText().startsWith("claude"));
  EXPECT_TRUE(row.textLabel()->shownText().endsWith(QChar(0x2026)));
  EXPECT_EQ(row.height(), 32);
}

}  // namespace
}  // namespace pendrel
