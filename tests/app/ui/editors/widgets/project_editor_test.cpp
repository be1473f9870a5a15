#include "app/ui/editors/project_editor.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "app/ui/editors/color_row.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_frame.h"
#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/sheet_menu.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

using Result = EditorCommands::ProjectResult;

class ProjectEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { test::application(); }

  std::unique_ptr<SheetFrame> open(ProjectEditorModel::Inputs inputs) {
    std::unique_ptr<SheetFrame> sheet(projectEditor(std::move(inputs), [this](const Result& r) { results.push_back(r); }));
    sheet->show();
    return sheet;
  }

  std::vector<Result> results;
};

TEST_F(ProjectEditorTest, ReturnHandsBackOncePerPressWhileItCanSaveAndNeverCloses) {
  auto sheet = open({std::nullopt, std::nullopt, {}, std::nullopt, "Me"});
  EXPECT_EQ(sheet->width(), 560);
  const auto fields = sheet->findChildren<SheetTextField*>();
  SheetTextField* name = fields.at(0);
  SheetTextField* newClient = fields.at(1);
  EXPECT_TRUE(newClient->isVisible());
  QTest::keyClicks(name->lineEdit(), " Site ");
  EXPECT_EQ(sheet->header()->titleLabel()->fullText(), "Site");
  QTest::keyClick(name->lineEdit(), Qt::Key_Return);
  EXPECT_TRUE(results.empty());
  QTest::keyClicks(newClient->lineEdit(), "Harbour");
  QTest::keyClick(name->lineEdit(), Qt::Key_Return);
  QTest::keyClick(name->lineEdit(), Qt::Key_Enter);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].name, "Site");
  EXPECT_EQ(results[0].client, "Harbour");
  EXPECT_EQ(results[0].kind, "billable");
  EXPECT_EQ(results[0].color, std::nullopt);
  EXPECT_TRUE(sheet->isVisible());

  // A swatch, then the own client.
  sheet->findChildren<ColorCircle*>().at(3)->click();
  auto* menu = sheet->findChild<SheetMenu*>();
  menu->setSelection(QStringLiteral("Me"));
  emit menu->selectionChanged(QStringLiteral("Me"));
  EXPECT_FALSE(newClient->isVisible());
  sheet->primaryButton()->click();
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[2].client, "Me");
  EXPECT_EQ(results[2].kind, "internal");
  EXPECT_EQ(results[2].color, "#F59E0B");

  QTest::keyClick(name->lineEdit(), Qt::Key_Escape);
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_EQ(results.size(), 3u);
}

TEST_F(ProjectEditorTest, AnExistingProjectSavesAtOnceWithItsValues) {
  Project site;
  site.name = "Site";
  site.client = "Acme";
  site.kind = "personal";
  auto sheet = open({"/w/site", site, {"Acme"}, std::nullopt, "Me"});
  EXPECT_EQ(sheet->header()->titleLabel()->fullText(), "Site");
  EXPECT_EQ(sheet->primaryButton()->text(), "Save project");
  EXPECT_TRUE(sheet->findChildren<SheetTextField*>().size() == 1u);  // the new client's name only
  sheet->primaryButton()->click();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].name, "Site");
  EXPECT_EQ(results[0].client, "Acme");
  EXPECT_EQ(results[0].kind, "billable");
  EXPECT_EQ(results[0].folder, std::nullopt);
  EXPECT_EQ(results[0].color, std::nullopt);
}

}  // namespace
}  // namespace pendrel
