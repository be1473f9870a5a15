#include "app/ui/editors/quick_project_editor.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "app/model/core/activity_records.h"
#include "app/model/core/ledger.h"
#include "app/ui/kit/selectable_text.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_frame.h"
#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/theme.h"
#include "app/ui/kit/sheet_message.h"
#include "core/engine/base/json.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// The sheet on a fresh ledger, with its fields found as the user sees them.
class QuickProjectEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::application();
    sheet = quickProjectEditor([this](const Project& project) {
      made.push_back(project);
      visibleWhenCreated = sheet->isVisible();
    });
    sheet->show();
    const auto edits = sheet->findChildren<SheetTextField*>();
    name = edits.at(0);
    client = edits.at(1);
    kind = sheet->findChild<SheetSegments*>();
    message = sheet->findChild<SheetMessage*>();
  }
  void TearDown() override { delete sheet; }

  void type(SheetTextField* field, const QString& text) {
    field->lineEdit()->clear();
    QTest::keyClicks(field->lineEdit(), text);
  }
  void pressReturnAndWait() {
    QTest::keyClick(name->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(test::processEventsUntil([this] { return !sheet->busy(); }));
  }
  static std::vector<std::string> projectNames() {
    const JSON list = JSON::parse(Ledger::runCommand({"project", "list"}, std::nullopt, std::nullopt));
    std::vector<std::string> names;
    for (const JSON& project : *list.arrayValue()) names.push_back(*project["name"].stringValue());
    return names;
  }

  test::TempFolder folder;
  test::ScopedVariable database{"PENDREL_DB", folder / "ledger.sqlite3"};
  SheetFrame* sheet = nullptr;
  SheetTextField* name = nullptr;
  SheetTextField* client = nullptr;
  SheetSegments* kind = nullptr;
  SheetMessage* message = nullptr;
  std::vector<Project> made;
  bool visibleWhenCreated = false;
};

TEST_F(QuickProjectEditorTest, CreatesTheProjectThenReportsItAndClosesOnce) {
  EXPECT_EQ(sheet->header()->titleLabel()->fullText(), "New project");
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  type(name, "  -Dash ");
  // Client work without a client cannot be saved.
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  kind->segments().at(2)->click();
  EXPECT_TRUE(sheet->primaryButton()->isEnabled());
  EXPECT_TRUE(sheet->findChildren<SheetField*>().at(2)->caption()->text().contains("blank for your own work"));
  pressReturnAndWait();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].name, "-Dash");
  EXPECT_EQ(made[0].kind, "personal");
  EXPECT_FALSE(made[0].client);
  EXPECT_TRUE(visibleWhenCreated);
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_EQ(projectNames(), std::vector<std::string>{"-Dash"});
}

TEST_F(QuickProjectEditorTest, ASecondCreateShowsTheConflictInRedAndKeepsTheFields) {
  type(name, "Website");
  type(client, "Harbour");
  pressReturnAndWait();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].client, "Harbour");

  sheet->show();
  QSignalSpy rejected(sheet, &QDialog::rejected);
  QTest::keyClick(name->lineEdit(), Qt::Key_Return);
  // While the command runs the sheet is closed to everything.
  EXPECT_TRUE(sheet->busy());
  EXPECT_EQ(sheet->primaryButton()->text(), "Saving\u2026");
  EXPECT_FALSE(name->isEnabled());
  EXPECT_FALSE(sheet->cancelButton()->isEnabled());
  QTest::keyClick(sheet, Qt::Key_Escape);
  sheet->close();
  EXPECT_EQ(rejected.count(), 0);
  ASSERT_TRUE(test::processEventsUntil([this] { return !sheet->busy(); }));

  EXPECT_EQ(made.size(), 1u);
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_TRUE(message->isVisible());
  EXPECT_EQ(message->message(), "A project with this name already exists");
  EXPECT_EQ(message->textLabel()->palette().color(QPalette::Text), Theme::recording.current());
  EXPECT_EQ(name->text(), "Website");
  EXPECT_EQ(client->text(), "Harbour");
  EXPECT_TRUE(name->isEnabled());
  EXPECT_EQ(sheet->primaryButton()->text(), "Create project");

  // The next press clears the failure first.
  type(name, "Website 2");
  QTest::keyClick(name->lineEdit(), Qt::Key_Return);
  EXPECT_FALSE(message->isVisibleTo(sheet));
  ASSERT_TRUE(test::processEventsUntil([this] { return !sheet->busy(); }));
  EXPECT_EQ(made.size(), 2u);
  EXPECT_EQ(projectNames(), (std::vector<std::string>{"Website", "Website 2"}));
}

TEST_F(QuickProjectEditorTest, CancelCreatesNothing) {
  type(name, "Reading");
  kind->segments().at(1)->click();
  QTest::keyClick(name->lineEdit(), Qt::Key_Escape);
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_TRUE(made.empty());
  EXPECT_TRUE(projectNames().empty());
}

}  // namespace
}  // namespace pendrel
