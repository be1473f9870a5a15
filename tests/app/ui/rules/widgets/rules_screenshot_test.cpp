// The rule sheet, the picker and the rules list drawn offscreen and kept as pictures to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "app/ui/rules/installed_apps.h"
#include "app/ui/rules/project_rules.h"
#include "app/ui/rules/rule_sheet.h"
#include "app/ui/rules/tracking_rules_sheet.h"
#include "tests/app/qt_application.h"
#include "tests/app/ui/rules/widgets/fake_recorder.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

namespace pendrel {
namespace {

bool keep(QWidget& widget, const std::string& name) {
  const QImage image = widget.grab().toImage();
  return !image.isNull() && image.save(QString::fromStdString(test::artefact(name)));
}

TEST(RulesScreenshots, SheetsAndPickerAreDrawn) {
  test::freshApplication();
  test::TempFolder folder;
  test::ScopedVariable dataHome{"XDG_DATA_HOME", folder / "home"};
  test::ScopedVariable dataDirs{"XDG_DATA_DIRS", folder / "system"};
  folder.write("home/applications/alpha.desktop", "[Desktop Entry]\nType=Application\nName=Alpha Editor\n");
  folder.write("home/applications/beta.desktop", "[Desktop Entry]\nType=Application\nName=Beta Mail\n");
  folder.write("home/applications/org.twin.A.desktop", "[Desktop Entry]\nType=Application\nName=Twin\n");
  folder.write("home/applications/org.twin.B.desktop", "[Desktop Entry]\nType=Application\nName=Twin\n");

  test::FakeRecorder recorder;
  recorder.setReady(true);
  FocusRule window{.id = "r1", .field = "window", .keyword = "Client portal", .appID = "com.google.Chrome"};
  window.project = "Site";
  window.tag = "Review";
  FocusRule domain{.id = "r2", .field = "domain", .keyword = "ads.example"};
  FocusRule app{.id = "r3", .field = "app", .keyword = "Alpha Editor", .appID = "alpha"};
  app.project = "Notes";
  recorder.setRules({app, domain, window});
  recorder.setAutoRules({FocusRule{.id = "a", .field = "window", .keyword = "Site", .project = "Site"}});

  RuleSheet sheet(recorder, {.initialProject = "Site"}, {{.name = "Site", .client = "Acme"}, {.name = "Notes"}}, nullptr);
  sheet.setField("app");
  sheet.show();
  sheet.appField()->showApps();
  InstalledAppPicker* picker = sheet.appField()->picker();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->loading(); }, 20000));
  QTest::qWait(200);
  EXPECT_TRUE(keep(*picker, "rules-picker.png"));
  picker->setSearch("alpha");
  picker->pickSingle();
  QTest::qWait(300);
  EXPECT_EQ(sheet.form().appID, "alpha");
  EXPECT_TRUE(keep(sheet, "rules-rule-sheet.png"));

  TrackingRulesSheet list(recorder, {}, nullptr);
  list.show();
  QTest::qWait(50);
  EXPECT_TRUE(keep(list, "rules-list.png"));

  ProjectRules panel(recorder, {.name = "Site"}, [](std::optional<FocusRule>) {});
  panel.resize(560, 220);
  panel.show();
  QTest::qWait(50);
  EXPECT_TRUE(keep(panel, "rules-project-panel.png"));
}

}  // namespace
}  // namespace pendrel
