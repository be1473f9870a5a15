// The block and session editors offscreen: what they show, when their buttons work, and what each button hands back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "app/ui/kit/selectable_text.h"
#include "app/ui/timeline/block_editor_view.h"
#include "app/ui/timeline/calendar_detail_view.h"
#include "app/ui/timeline/editor_controls.h"
#include "app/ui/timeline/session_editor_view.h"
#include "tests/app/qt_application.h"
#include "tests/app/ui/tool_tip_text.h"

namespace pendrel {
namespace {

constexpr double minute = 60'000;

FocusRow block(std::optional<std::string> project = std::nullopt) {
  return {.id = "B", .appID = "com.google.Chrome", .recordedAppName = "Google Chrome", .startedAt = 0,
          .endedAt = 30 * minute, .closed = true, .project = std::move(project)};
}

AlwaysSendTarget chrome() { return AlwaysSendTarget::make("Google Chrome", "com.google.Chrome", {}, {}, {}); }

std::vector<QString> texts(const QWidget& widget) {
  std::vector<QString> out;
  for (const QLabel* label : widget.findChildren<QLabel*>()) {
    if (!label->text().isEmpty()) out.push_back(label->text());
  }
  return out;
}

bool shows(const QWidget& widget, const QString& text) {
  const auto all = texts(widget);
  return std::find(all.begin(), all.end(), text) != all.end();
}

class CalendarEditorsTest : public ::testing::Test {
 protected:
  QApplication& app = test::freshApplication();
  std::vector<BlockEditor::Save> blockSaves;
  std::vector<std::vector<std::string>> sessionSaves;

  std::unique_ptr<BlockEditorView> blockEditor(FocusRow row, bool saving = false,
                                               std::optional<FocusRule> existing = std::nullopt) {
    const std::string project = row.project.value_or("");
    auto editor = std::make_unique<BlockEditorView>(std::move(row), std::vector<std::string>{"Site", "Docs"},
                                                    "9:00\u202fAM\u20139:30\u202fAM \u00b7 30 min", saving, chrome(),
                                                    std::move(existing), project,
                                                    [this](BlockEditor::Save save) { blockSaves.push_back(save); });
    editor->resize(300, 400);
    editor->show();
    return editor;
  }
};

TEST_F(CalendarEditorsTest, TheBlockEditorSavesAProjectAndAnAlwaysSendRule) {
  auto editor = blockEditor(block());
  EXPECT_EQ(editor->title()->text(), "Google Chrome");
  EXPECT_TRUE(shows(*editor, "9:00\u202fAM\u20139:30\u202fAM \u00b7 30 min"));
  QComboBox* box = editor->picker()->box();
  ASSERT_EQ(box->count(), 3);
  EXPECT_EQ(box->itemText(0), "No project");
  EXPECT_TRUE(box->itemIcon(0).isNull());
  EXPECT_EQ(box->itemText(1), "Site");
  EXPECT_FALSE(box->itemIcon(1).isNull());
  EXPECT_EQ(box->currentIndex(), 0);
  QAbstractButton* save = editor->buttons()->saveButton();
  EXPECT_FALSE(save->isEnabled());
  EXPECT_FALSE(editor->remember()->isEnabled());
  EXPECT_EQ(editor->remember()->accessibleName(), "Always send all of Google Chrome here");
  EXPECT_TRUE(test::toolTipText(editor->remember()->toolTip()).startsWith("Creates a rule, so time in all of Google Chrome"));

  box->setCurrentIndex(1);
  EXPECT_TRUE(save->isEnabled());
  ASSERT_TRUE(editor->remember()->isEnabled());
  editor->remember()->click();
  // Return is the default button's key.
  QApplication::setActiveWindow(editor.get());
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Return);
  ASSERT_EQ(blockSaves.size(), 1u);
  EXPECT_EQ(blockSaves[0].options, std::vector<std::string>{"--project=Site"});
  EXPECT_EQ(blockSaves[0].ruleChange,
            (std::vector<std::string>{"save-rule", "--field=app", "--keyword=Google Chrome", "--project=Site",
                                      "--app-id=com.google.Chrome"}));
  EXPECT_EQ(blockSaves[0].project, "Site");

  // Back to no project: the tick stays on but cannot be used, and nothing but the unassignment goes.
  box->setCurrentIndex(0);
  EXPECT_FALSE(editor->remember()->isEnabled());
  EXPECT_TRUE(save->isEnabled());
  save->click();
  EXPECT_EQ(blockSaves[1], (BlockEditor::Save{{"--unassign"}, std::nullopt, std::nullopt}));
  editor->buttons()->ignoreButton()->click();
  EXPECT_EQ(editor->buttons()->ignoreButton()->text(), "Ignore entry");
  EXPECT_EQ(blockSaves[2].options, std::vector<std::string>{"--ignore"});
}

TEST_F(CalendarEditorsTest, TheBlockHeaderShowsClientRuleAndPullRequest) {
  FocusRow row = block("Docs");
  row.client = "Acme";
  row.keyword = "docs";
  row.githubRepo = "acme/site";
  row.githubPr = 42;
  FocusRule existing{.id = "r1", .field = "app", .keyword = "Google Chrome", .project = "Site",
                     .appID = "com.google.Chrome"};
  auto editor = blockEditor(row, false, existing);
  EXPECT_TRUE(shows(*editor, "Acme"));
  EXPECT_TRUE(shows(*editor, "Matched rule \u201cdocs\u201d"));
  ASSERT_TRUE(editor->link());
  EXPECT_EQ(editor->link()->text(), "acme/site#42");
  EXPECT_EQ(editor->link()->toolTip(), "https://github.com/acme/site/pull/42");
  EXPECT_EQ(editor->picker()->project(), "Docs");
  EXPECT_FALSE(editor->buttons()->saveButton()->isEnabled());
  EXPECT_TRUE(test::toolTipText(editor->remember()->toolTip()).startsWith("Now goes to Site. "));
  // Ticking alone is a change.
  editor->remember()->click();
  EXPECT_TRUE(editor->buttons()->saveButton()->isEnabled());
  editor->buttons()->saveButton()->click();
  ASSERT_EQ(blockSaves.size(), 1u);
  ASSERT_TRUE(blockSaves[0].ruleChange);
  EXPECT_EQ(blockSaves[0].ruleChange->back(), "r1");
}

TEST_F(CalendarEditorsTest, AnOpenBlockCannotBeChangedAndSavingDisablesTheButtons) {
  FocusRow open = block();
  open.closed = false;
  auto recording = blockEditor(open);
  EXPECT_TRUE(shows(*recording, "This block is still recording. You can assign it once it closes."));
  EXPECT_FALSE(recording->picker());
  EXPECT_FALSE(recording->findChild<EditorButtons*>());
  EXPECT_FALSE(recording->findChild<QCheckBox*>());

  FocusRow ignored = block();
  ignored.ignored = true;
  auto editor = blockEditor(ignored, true);
  EXPECT_EQ(editor->buttons()->ignoreButton()->text(), "Restore entry");
  EXPECT_FALSE(editor->buttons()->ignoreButton()->isEnabled());
  editor->buttons()->setSaving(false);
  EXPECT_TRUE(editor->buttons()->ignoreButton()->isEnabled());
  editor->buttons()->ignoreButton()->click();
  EXPECT_EQ(blockSaves.at(0).options, std::vector<std::string>{"--unassign"});
  editor->buttons()->setSaving(true);
  editor->picker()->box()->setCurrentIndex(1);
  QApplication::setActiveWindow(editor.get());
  editor->picker()->box()->setFocus();
  QTest::keyClick(editor->picker()->box(), Qt::Key_Return);
  EXPECT_EQ(blockSaves.size(), 1u) << "Return does nothing while a classification runs";
}

TEST_F(CalendarEditorsTest, TheSessionEditorShowsItsAppsAndSavesOneOption) {
  std::vector<FocusRow> rows{
      {.id = "a", .recordedAppName = "Editor", .startedAt = 0, .endedAt = 20 * minute, .closed = true, .project = "Site",
       .client = "Acme", .ignored = true},
      {.id = "b", .recordedAppName = "Terminal", .startedAt = 35 * minute, .endedAt = 60 * minute, .closed = true}};
  SessionEditorView editor(rows, {"Site", "Docs"}, "range", false, "Site",
                           [this](std::vector<std::string> options) { sessionSaves.push_back(options); });
  editor.resize(300, 500);
  editor.show();
  EXPECT_EQ(editor.title()->text(), "Site");
  for (const char* text : {"range", "Acme", "Apps used", "0:25:00", "56 %", "0:20:00", "44 %", "Time on this project",
                           "0:45:00", "Active share of 1:00:00", "75 %", "Project for this block"}) {
    EXPECT_TRUE(shows(editor, QString::fromUtf8(text))) << text;
  }
  EXPECT_EQ(editor.buttons()->ignoreButton()->text(), "Restore entries");
  EXPECT_FALSE(editor.buttons()->saveButton()->isEnabled());
  editor.picker()->box()->setCurrentIndex(0);
  ASSERT_TRUE(editor.buttons()->saveButton()->isEnabled());
  editor.buttons()->saveButton()->click();
  editor.picker()->box()->setCurrentIndex(2);
  editor.buttons()->saveButton()->click();
  editor.buttons()->ignoreButton()->click();
  EXPECT_EQ(sessionSaves, (std::vector<std::vector<std::string>>{{"--unassign"}, {"--project=Docs"}, {"--unassign"}}));

  SessionEditorView busy(rows, {}, "range", true, "", [](std::vector<std::string>) {});
  EXPECT_FALSE(busy.buttons()->isEnabled());
}

TEST_F(CalendarEditorsTest, ALongAppNameStaysOnOneLine) {
  const std::string longName(200, 'x');
  std::vector<FocusRow> rows{{.id = "a", .recordedAppName = longName, .startedAt = 0, .endedAt = minute, .closed = true},
                             {.id = "b", .recordedAppName = longName, .startedAt = minute, .endedAt = 2 * minute,
                              .closed = true}};
  SessionEditorView editor(rows, {}, "range", false, "", [](std::vector<std::string>) {});
  editor.resize(300, 500);
  editor.show();
  QApplication::processEvents();
  EXPECT_LE(editor.minimumSizeHint().width(), 300);
  const QLabel* name = nullptr;
  for (const QLabel* label : editor.findChildren<QLabel*>()) {
    if (test::toolTipText(label->toolTip()) == QString::fromStdString(longName)) name = label;
  }
  ASSERT_TRUE(name);
  EXPECT_TRUE(name->text().endsWith(QChar(0x2026)));
  EXPECT_LE(name->height(), 2 * name->fontMetrics().height());
}

TEST_F(CalendarEditorsTest, ReadOnlyDetailsShowTheTitleAndSelectableLines) {
  std::unique_ptr<QWidget> details(calendarDetails({"Toggl Track", {"range", "Imported from Toggl Track"}}));
  EXPECT_EQ(texts(*details), (std::vector<QString>{"Toggl Track"}));
  const auto labels = details->findChildren<QLabel*>();
  EXPECT_FALSE(labels[0]->textInteractionFlags() & Qt::TextSelectableByMouse);
  std::vector<QString> lines;
  for (const SelectableText* line : details->findChildren<SelectableText*>()) lines.push_back(line->text());
  EXPECT_EQ(lines, (std::vector<QString>{"range", "Imported from Toggl Track"}));
}

}  // namespace
}  // namespace pendrel
