// The entry and retrospective editors over a real ledger: what they show, what typing and saving store, and failures.
#include "app/ui/diary/diary_editors.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "app/runner/ledger_runner.h"
#include "app/ui/diary/diary_edit_field.h"
#include "app/ui/diary/diary_page.h"
#include "app/ui/diary/diary_text_block.h"
#include "app/ui/kit/display_text.h"
#include "app/ui/kit/selectable_text.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_message.h"
#include "core/diary/diary_retro_store.h"
#include "core/diary/diary_store.h"
#include "core/engine/base/day.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/schema.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

namespace pendrel {
namespace {

// 2026-03-16 12:00 UTC: workday 2026-03-16 under the default clock.
const std::int64_t now = Day::parse("2026-03-16").midnight(TimeZone::utc()) + 12 * 3600000LL;

class DiaryEditorsTest : public ::testing::Test {
 protected:
  DiaryEditorsTest() {
    Database db = Schema::open(ledger);
    db.execute("INSERT INTO projects(name, kind) VALUES ('Atlas', 'internal')");
    db.execute("INSERT INTO diary_entries VALUES ('Atlas', '2026-03-12', "
               "'{\"start\": 0, \"end\": 1, \"timezone\": \"UTC\"}', 2, 1, "
               "'{\"headline\": \"Agent headline\", \"summary\": \"Agent summary\", "
               "\"sections\": [{\"title\": \"Risks\", \"text\": \"Agent risks\"}]}', "
               "'{\"summary\": \"My summary\", \"section/Own\": \"Mine alone\"}')");
    db.execute("INSERT INTO diary_retros (project, period, revision, content, edits, written_at) VALUES "
               "(NULL, '2026-02', 1, '{\"headline\": \"Agent February\", \"summary\": \"s\", "
               "\"sections\": [{\"title\": \"Wins\", \"text\": \"Agent wins\"}]}', "
               "'{\"headline\": \"My February\", \"section/Gone\": \"Kept\"}', 1)");
  }
  ~DiaryEditorsTest() override { Ledger::waitForAll(); }

  DiaryEntry entry() {
    Database db = Schema::open(ledger);
    return *DiaryStore::entry(db, "Atlas", "2026-03-12");
  }
  DiaryRetro retro() {
    Database db = Schema::open(ledger);
    return *DiaryRetroStore::retro(db, std::nullopt, DiaryPeriod::parse("2026-02"));
  }
  void type(DiaryEditSheet& sheet, const std::string& key, const QString& text) {
    QPlainTextEdit* editor = sheet.field(key)->editor();
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, text);
  }
  bool closed(DiaryEditSheet& sheet) {
    return test::processEventsUntil([&] { return !sheet.isVisible(); });
  }

  QApplication& application = test::application();
  test::TempFolder folder;
  std::string ledger = folder / "ledger.sqlite3";
  QWidget host;
  int saves = 0;
};

TEST_F(DiaryEditorsTest, TheEntryEditorShowsEachFieldWithItsWordingAndSavesTheOverrides) {
  DiaryEntryEditor editor(ledger, entry(), [this] { ++saves; }, &host);
  editor.show();
  EXPECT_EQ(editor.titleLabel()->text(), "Edit Atlas diary");
  EXPECT_EQ(editor.noteLabel()->text(), "Edited fields keep your wording when the agent refreshes the draft.");
  EXPECT_EQ(editor.size(), QSize(560, 540));
  EXPECT_TRUE(editor.isModal());
  EXPECT_EQ(editor.windowModality(), Qt::WindowModal);
  EXPECT_EQ(editor.cancelButton()->text(), "Cancel");
  EXPECT_EQ(editor.primaryButton()->text(), "Save edits");

  EXPECT_EQ(editor.field("headline")->text(), "Agent headline");
  EXPECT_EQ(editor.field("summary")->text(), "My summary");
  EXPECT_EQ(editor.field("section/Risks")->text(), "Agent risks");
  EXPECT_EQ(editor.field("section/Own")->text(), "Mine alone");
  EXPECT_EQ(editor.field("outcomes")->editor()->placeholderText(), "What changed");
  EXPECT_EQ(editor.field("headline")->shownLines(), 1);
  EXPECT_EQ(editor.field("outcomes")->shownLines(), 2);
  for (const auto& [key, edited] : std::vector<std::pair<std::string, bool>>{
           {"headline", false}, {"summary", true}, {"section/Risks", false}, {"section/Own", true}}) {
    EXPECT_EQ(editor.agentButton(key)->isVisible(), edited) << key;
  }

  type(editor, "headline", "Shipped the parser");
  EXPECT_TRUE(editor.agentButton("headline")->isVisible());
  editor.agentButton("summary")->click();
  EXPECT_EQ(editor.field("summary")->text(), "Agent summary");
  EXPECT_FALSE(editor.agentButton("summary")->isVisible());
  editor.agentButton("section/Own")->click();
  EXPECT_EQ(editor.field("section/Own")->text(), "");

  editor.primaryButton()->click();
  ASSERT_TRUE(closed(editor));
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(entry().edits, (DiaryEdits{{"headline", "Shipped the parser"}}));
}

TEST_F(DiaryEditorsTest, AFailedSaveShowsItsMessageInRedAndKeepsEverythingTypedForAnotherSave) {
  DiaryEntryEditor editor(ledger, entry(), [this] { ++saves; }, &host);
  editor.show();
  Schema::open(ledger).execute("UPDATE diary_entries SET work_date = '2026-03-13'");
  type(editor, "headline", "Mine");
  editor.primaryButton()->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return !editor.saving(); }));
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(saves, 0);
  EXPECT_TRUE(editor.message()->isVisible());
  EXPECT_EQ(editor.message()->message(), "This diary entry no longer exists. Reload the Diary and edit it again.");
  EXPECT_EQ(editor.message()->textLabel()->palette().color(QPalette::Text), Theme::recording.current());
  EXPECT_EQ(editor.field("headline")->text(), "Mine");
  EXPECT_TRUE(editor.primaryButton()->isEnabled());
  EXPECT_TRUE(editor.cancelButton()->isEnabled());

  Schema::open(ledger).execute("UPDATE diary_entries SET work_date = '2026-03-12'");
  editor.primaryButton()->click();
  ASSERT_TRUE(closed(editor));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(entry().edits, (DiaryEdits{{"headline", "Mine"}, {"section/Own", "Mine alone"}, {"summary", "My summary"}}));
}

TEST_F(DiaryEditorsTest, WhileTheSaveWaitsForTheLedgerNothingCanBePressedOrClosed) {
  DiaryEntryEditor editor(ledger, entry(), [this] { ++saves; }, &host);
  editor.show();
  type(editor, "summary", "Waited");
  Database other = Schema::open(ledger);
  other.execute("BEGIN IMMEDIATE");
  editor.primaryButton()->click();
  EXPECT_TRUE(editor.saving());
  EXPECT_FALSE(editor.primaryButton()->isEnabled());
  EXPECT_FALSE(editor.cancelButton()->isEnabled());
  EXPECT_TRUE(editor.field("summary")->editor()->isReadOnly());
  QTest::keyClick(&editor, Qt::Key_Escape);
  editor.reject();
  EXPECT_TRUE(editor.isVisible());
  other.execute("COMMIT");
  ASSERT_TRUE(closed(editor));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(entry().edits.at("summary"), "Waited");
}

TEST_F(DiaryEditorsTest, EscapeInAFieldCancelsAndDropsWhatWasTyped) {
  DiaryEntryEditor editor(ledger, entry(), [this] { ++saves; }, &host);
  editor.show();
  type(editor, "headline", "Never saved");
  QTest::keyClick(editor.field("headline")->editor(), Qt::Key_Escape);
  EXPECT_FALSE(editor.isVisible());
  Ledger::waitForAll();
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(entry().edits, (DiaryEdits{{"section/Own", "Mine alone"}, {"summary", "My summary"}}));
}

TEST_F(DiaryEditorsTest, TheRetroEditorSavesTypedFieldsAndKeepsEditsWithoutARow) {
  DiaryRetroEditor editor(ledger, retro(), [this] { ++saves; }, &host);
  editor.show();
  EXPECT_EQ(editor.titleLabel()->text(), QString::fromUtf8("Edit All projects \u00b7 Feb 2026"));
  EXPECT_EQ(editor.noteLabel()->text(), "Edited fields keep your wording when the agent writes the retrospective again.");
  EXPECT_EQ(editor.size(), QSize(560, 560));
  EXPECT_EQ(editor.agentButton("headline"), nullptr);
  EXPECT_EQ(editor.field("section/Gone"), nullptr);
  EXPECT_EQ(editor.field("headline")->text(), "My February");
  EXPECT_EQ(editor.field("section/Wins")->text(), "Agent wins");

  type(editor, "headline", "Agent February");
  type(editor, "section/Wins", "Our wins");
  // Shift+Return starts a line; Return saves.
  QPlainTextEdit* wins = editor.field("section/Wins")->editor();
  QTest::keyClick(wins, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(wins, "and more");
  QTest::keyClick(wins, Qt::Key_Return);
  ASSERT_TRUE(closed(editor));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(retro().edits, (DiaryEdits{{"section/Gone", "Kept"}, {"section/Wins", "Our wins\nand more"}}));
}

TEST_F(DiaryEditorsTest, BothEditorsAreDrawnWithTheHeadlineFocused) {
  DiaryEntryEditor entryEditor(ledger, entry(), {}, &host);
  entryEditor.show();
  DiaryRetroEditor retroEditor(ledger, retro(), {}, &host);
  retroEditor.show();
  for (const auto& [sheet, name] : std::vector<std::pair<DiaryEditSheet*, std::string>>{
           {&entryEditor, "diary-entry-editor.png"}, {&retroEditor, "diary-retro-editor.png"}}) {
    EXPECT_EQ(sheet->focusWidget(), sheet->field("headline")->editor()) << name;
    QTest::qWait(100);
    const QImage image = sheet->grab().toImage();
    EXPECT_TRUE(image.save(QString::fromStdString(test::artefact(name)))) << name;
  }
}

TEST_F(DiaryEditorsTest, ALongTextGrowsTheFieldUpToItsLastLine) {
  DiaryRetroEditor editor(ledger, retro(), {}, &host);
  editor.show();
  DiaryEditField* headline = editor.field("headline");
  DiaryEditField* summary = editor.field("summary");
  headline->setText("one\ntwo\nthree\nfour\nfive");
  summary->setText("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12");
  EXPECT_EQ(headline->shownLines(), 3);
  EXPECT_EQ(summary->shownLines(), 10);
  summary->setText("1\n2\n3\n4");
  EXPECT_EQ(summary->shownLines(), 4);
}

// A letter under 2,000 combining acute accents: one legal grapheme, far longer than any a person writes.
std::string zalgoText() {
  std::string text = "b";
  for (int i = 0; i < 2000; ++i) text += "\xCC\x81";
  return text;
}

TEST_F(DiaryEditorsTest, AHugeGraphemeShowsBoundedAndIsSavedWholeUnlessTyped) {
  const std::string zalgo = zalgoText();
  Schema::open(ledger).execute("UPDATE diary_entries SET content = json_set(content, '$.standup', '" + zalgo +
                               "'), edits = json_set(edits, '$.summary', '" + zalgo + "')");
  DiaryEntryEditor editor(ledger, entry(), [this] { ++saves; }, &host);
  editor.show();
  for (const std::string key : {"standup", "summary"}) {
    DiaryEditField* field = editor.field(key);
    ASSERT_NE(field, nullptr) << key;
    const QString shown = field->editor()->toPlainText();
    EXPECT_TRUE(shown.startsWith(u'b')) << key;
    EXPECT_LE(shown.size(), drawnClusterUnits) << key;
    EXPECT_EQ(field->text().toStdString(), zalgo) << key;
  }
  // Typing into the field and taking it back leaves the text as given.
  QPlainTextEdit* standup = editor.field("standup")->editor();
  standup->setFocus();
  standup->moveCursor(QTextCursor::End);
  QTest::keyClicks(standup, "x");
  EXPECT_TRUE(editor.agentButton("standup")->isVisible());
  QTest::keyClick(standup, Qt::Key_Backspace);
  EXPECT_EQ(editor.field("standup")->text().toStdString(), zalgo);
  EXPECT_FALSE(editor.agentButton("standup")->isVisible());

  type(editor, "headline", "Typed");
  editor.primaryButton()->click();
  ASSERT_TRUE(closed(editor));
  EXPECT_EQ(saves, 1);
  const DiaryEntry saved = entry();
  EXPECT_EQ(saved.content.standup, zalgo);
  EXPECT_EQ(saved.edits, (DiaryEdits{{"headline", "Typed"}, {"section/Own", "Mine alone"}, {"summary", zalgo}}));
}

TEST_F(DiaryEditorsTest, TheCardsEditButtonOpensTheEditorOverTheHostAndASaveReloadsThePage) {
  DiarySetupSheet::Inputs inputs;
  inputs.database = ledger;
  inputs.projects = {Project{"Atlas"}};
  inputs.locate = [](DiaryAgent) { return std::nullopt; };
  DiaryPageModel model{{ledger, "UTC", inputs.projects, {}, [] { return now; }}};
  DiaryPage page(inputs, model, &host);
  page.show();
  ASSERT_TRUE(test::processEventsUntil([&] { return !model.loading() && model.currentDay(); }));
  auto* button = page.findChild<QToolButton*>("diary-edit");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), QString::fromUtf8("Edit\u2026"));
  EXPECT_EQ(button->accessibleName(), "Edit Atlas diary");
  button->click();
  ASSERT_NE(page.editor(), nullptr);
  EXPECT_EQ(page.editor()->parentWidget(), &host);
  EXPECT_EQ(page.editor()->titleLabel()->text(), "Edit Atlas diary");

  type(*page.editor(), "headline", "Edited on the page");
  page.editor()->primaryButton()->click();
  ASSERT_TRUE(test::processEventsUntil([&] {
    return !model.loading() && !model.entries().empty() && model.entries().front().headline() == "Edited on the page";
  }));
  DiaryTextBlock* headline = nullptr;
  ASSERT_TRUE(test::processEventsUntil([&] {
    headline = page.findChild<DiaryTextBlock*>("diary-headline");
    return headline && headline->text() == "Edited on the page";
  }));

  // The retrospective cards open theirs through the page the same way.
  ASSERT_TRUE(test::processEventsUntil([&] { return page.editor() == nullptr; }));
  page.editRetro(retro());
  ASSERT_NE(page.editor(), nullptr);
  EXPECT_EQ(page.editor()->parentWidget(), &host);
  EXPECT_EQ(page.editor()->titleLabel()->text(), QString::fromUtf8("Edit All projects \u00b7 Feb 2026"));
  page.editor()->primaryButton()->click();
  EXPECT_TRUE(test::processEventsUntil([&] { return page.editor() == nullptr; }));
  EXPECT_EQ(retro().edits, (DiaryEdits{{"headline", "My February"}, {"section/Gone", "Kept"}}));
}

}  // namespace
}  // namespace pendrel
