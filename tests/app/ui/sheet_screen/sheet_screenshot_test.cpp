// A sample sheet on a virtual X display, drawn dark and light, as a person would see it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_copy_row.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_frame.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/kit/sheet_mode_picker.h"
#include "app/ui/kit/sheet_step.h"
#include "tests/support/virtual_display.h"

namespace pendrel {
namespace {

struct Sample {
  SheetFrame* sheet;
  SheetTextField* focused;
  SheetMenu* menu;
};

Sample sampleSheet(QWidget* host) {
  SheetHeading heading{"Acme Corporation", QColor("#FF9F0A"), {"Client", "EUR", "Billable"},
                       QString("~/work/acme/website"), true};
  auto* sheet = new SheetFrame(heading, "Save", host);
  auto* name = new SheetTextField("Project name", "Website relaunch", {.autofocus = true});
  sheet->addContent(new SheetField("Name", std::nullopt, name));
  auto* rate = new SheetTextField("0.00", "95.00", {.prefix = "\u20AC", .suffix = "per hour", .numeric = true});
  sheet->addContent(new SheetField("Hourly rate", QString("optional"), rate));
  auto* menu = new SheetMenu({{{1, "Acme Corporation"}, {2, "Globex"}}, {{3, "No client"}}}, 1, "Choose\u2026",
                             [](const QVariant&) { return QColor("#30D158"); });
  sheet->addContent(new SheetField("Client", std::nullopt, menu));
  sheet->addContent(new SheetSegments({{"day", "Day"}, {"week", "Week"}, {"month", "Month"}}, "week"));
  auto* chips = new QWidget;
  auto* chipRow = new QHBoxLayout(chips);
  chipRow->setContentsMargins(0, 0, 0, 0);
  chipRow->addWidget(new SheetChip("Billable", true, false));
  chipRow->addWidget(new SheetChip("Internal", false, true));
  chipRow->addWidget(new SheetChip("Archived", false, false));
  chipRow->addStretch(1);
  sheet->addContent(chips);
  sheet->addContent(new SheetModePicker({{"codex", "Codex", "Writes with the Codex CLI", "play.fill"},
                                         {"claude", "Claude", "Writes with Claude Code", "moon.zzz"},
                                         {"manual", "By hand", "You write it yourself", "xmark"}},
                                        "claude"));
  // Steps stand with no space between them, so that each line reaches the next badge.
  auto* steps = new QWidget;
  auto* stepList = new QVBoxLayout(steps);
  stepList->setContentsMargins(0, 0, 0, 0);
  stepList->setSpacing(0);
  stepList->addWidget(new SheetStep(1, "Install the command line tool", QString("Once per machine."), true, false,
                                    new SheetCopyRow("claude mcp add pendrel \\\n  -- PendrelCLI \\\n  mcp")));
  stepList->addWidget(new SheetStep(2, "Restart the agent", std::nullopt, false, true));
  sheet->addContent(steps);
  auto* group = new SheetGroup;
  group->addRow(new SheetOption("Round to quarter hours", "Rounds each entry up to the next 15 minutes.", true));
  sheet->addContent(group);
  return {sheet, name, menu};
}

TEST(SheetScreenshot, ASampleSheetDrawsItsFixedColoursInBothAppearances) {
  // No session bus: the appearance is only what the test forces.
  const test::VirtualDisplay display("1400x1300x24");
  static int argc = 1;
  static char name[] = "sheet-screen-test";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);

  struct Case {
    bool dark;
    const char* name;
    QColor body;
    QColor field;
  };
  for (const Case& c : {Case{true, "dark", QColor("#1C1C1F"), QColor("#26262A")},
                        Case{false, "light", QColor("#FFFFFF"), QColor("#F7F7F8")}}) {
    SCOPED_TRACE(c.name);
    AppearanceService::shared().force(c.dark);
    QWidget host;
    host.resize(900, 1250);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const Sample sample = sampleSheet(&host);
    sample.sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sample.sheet));
    sample.sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sample.focused->box()->focused(); }, 5000));
    // The window may still be catching up with its final height: grab until the footer is drawn.
    const auto grab = [&] { return app.primaryScreen()->grabWindow(sample.sheet->winId()).toImage(); };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          const QImage image = grab();
          return image.height() == sample.sheet->height() && image.pixelColor(6, image.height() - 6) == c.body;
        },
        5000));
    QTest::qWait(300);
    const QImage image = grab();
    const std::string path = test::artefact(std::string("sheet-") + c.name + ".png");
    EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
    EXPECT_EQ(image.width(), 520);
    const int headerHeight = sample.sheet->header()->height();
    EXPECT_EQ(image.pixelColor(6, 6), QColor("#111113")) << path;
    EXPECT_EQ(image.pixelColor(6, headerHeight + 6), c.body) << path;
    // Inside the unfocused menu's box, left of its dot.
    const QPoint inMenu = sample.menu->mapTo(sample.sheet, QPoint(5, 20));
    EXPECT_EQ(image.pixelColor(inMenu), c.field) << path;
    // The focused field's box takes the body colour.
    const QPoint inFocused = sample.focused->box()->mapTo(sample.sheet, QPoint(5, 20));
    EXPECT_EQ(image.pixelColor(inFocused), c.body) << path;
    delete sample.sheet;
  }
  AppearanceService::shared().force(std::nullopt);
}

}  // namespace
}  // namespace pendrel
