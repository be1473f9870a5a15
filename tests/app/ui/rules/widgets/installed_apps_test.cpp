// The app rule field and its picker over desktop entries in temporary XDG folders: order, search, twin names,
// Return, the checkmark, the links, Browse…'s two failures, and a popup closed before the catalogue arrives.
#include "app/ui/rules/installed_apps.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include "app/runner/ledger_runner.h"
#include "app/ui/kit/sheet_field.h"
#include "tests/app/qt_application.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using test::ScopedVariable;

std::string entry(std::string_view body) { return "[Desktop Entry]\nType=Application\n" + std::string(body); }

class InstalledAppsFieldTest : public ::testing::Test {
 protected:
  QApplication& app = test::freshApplication();
  test::TempFolder folder;
  ScopedVariable dataHome{"XDG_DATA_HOME", folder / "home"};
  ScopedVariable dataDirs{"XDG_DATA_DIRS", folder / "system"};
  ScopedVariable locale{"LC_ALL", "C.UTF-8"};

  void SetUp() override {
    folder.write("home/applications/alpha-editor.desktop", entry("Name=Alpha Editor\nIcon=accessories-text-editor\n"));
    folder.write("system/applications/kde/org.kde.Kate.desktop", entry("Name=Kate\n"));
    folder.write("system/applications/hidden.desktop", entry("Name=Hidden helper\nNoDisplay=true\n"));
    folder.write("system/applications/app10.desktop", entry("Name=App 10\n"));
    folder.write("system/applications/app2.desktop", entry("Name=App 2\n"));
    folder.write("system/applications/screen.desktop", entry("Name=\xC3\x89" "cran\n"));
    folder.write("system/applications/b-twin.desktop", entry("Name=Twin\n"));
    folder.write("system/applications/a-twin.desktop", entry("Name=Twin\n"));
  }

  // A catalogue still read on the pool would outlive the collator it sorts with.
  void TearDown() override { Ledger::waitForAll(); }

  // The field's popup once its catalogue is in; nothing when it never comes or the popup goes first.
  static InstalledAppPicker* loaded(AppRuleField& field) {
    field.showApps();
    const QPointer<InstalledAppPicker> picker = field.picker();
    if (picker && !QTest::qWaitFor([&] { return !picker || !picker->loading(); }, 20000)) return nullptr;
    return picker;
  }
  // Waits until a closed popup is deleted, as it is once events run.
  static bool gone(const QPointer<InstalledAppPicker>& picker) {
    return QTest::qWaitFor([&] { return !picker; });
  }
  static QStringList names(const InstalledAppPicker& picker) {
    QStringList out;
    for (const auto& app : picker.shownApps()) out << QString::fromStdString(app.name);
    return out;
  }
  static QString caption(AppRuleField& field) {
    QTextDocument text;
    text.setHtml(field.findChild<SheetField*>()->caption()->text());
    return text.toPlainText();
  }
};

TEST_F(InstalledAppsFieldTest, ThePickerListsSearchesAndPicks) {
  AppRuleField field("", std::nullopt, false, false);
  field.show();
  field.showApps();
  ASSERT_TRUE(field.picker());
  EXPECT_EQ(field.picker()->width(), 340);
  // A catalogue read before the popup starts waiting for it comes in at once: the text follows the state.
  EXPECT_EQ(field.picker()->statusText(), field.picker()->loading() ? "Finding apps\u2026" : "");
  field.picker()->pickSingle();
  EXPECT_EQ(field.appID(), std::nullopt) << "Return does nothing while loading, nor with many apps";
  InstalledAppPicker* picker = loaded(field);
  ASSERT_TRUE(picker);
  EXPECT_EQ(names(*picker), (QStringList{"Alpha Editor", "App 2", "App 10", "\u00C9cran", "Kate", "Twin", "Twin"}));
  EXPECT_EQ(picker->statusText(), "");
  EXPECT_EQ(picker->idLine(5), "a-twin");
  EXPECT_EQ(picker->idLine(6), "b-twin");
  EXPECT_EQ(picker->idLine(4), std::nullopt);

  picker->setSearch("twin");
  picker->pickSingle();
  EXPECT_EQ(field.appID(), std::nullopt) << "two matches";
  picker->setSearch("b-twin");
  EXPECT_EQ(names(*picker), (QStringList{"Twin"}));
  EXPECT_EQ(picker->idLine(0), "b-twin") << "its twin is hidden but still shares the name";
  picker->setSearch("zzz");
  EXPECT_EQ(picker->statusText(), "No apps match your search.");
  picker->pickSingle();
  EXPECT_EQ(field.appID(), std::nullopt);

  QSignalSpy changes(&field, &AppRuleField::changed);
  picker->setSearch(" ecr ");
  picker->pickSingle();
  EXPECT_EQ(field.appID(), "screen");
  EXPECT_EQ(field.name(), "\u00C9cran");
  EXPECT_FALSE(field.manual());
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(field.picker(), nullptr);
  ASSERT_TRUE(gone(picker));

  // The nested entry gets the catalogue's id; the chosen row is checked next time.
  picker = loaded(field);
  ASSERT_TRUE(picker);
  picker->setSearch("kate");
  picker->pickRow(0);
  EXPECT_EQ(field.appID(), "kde-org.kde.Kate");
  EXPECT_TRUE(field.showsIcon());
  ASSERT_TRUE(gone(picker));
  picker = loaded(field);
  ASSERT_TRUE(picker);
  EXPECT_TRUE(picker->checked(4));
  EXPECT_FALSE(picker->checked(0));
}

// A popup opened again before the one just closed is deleted stays the field's:
// a pick closes it too.
TEST_F(InstalledAppsFieldTest, APopupOpenedAgainAtOnceStaysTheFieldsOwn) {
  AppRuleField field("", std::nullopt, false, false);
  field.show();
  InstalledAppPicker* first = loaded(field);
  ASSERT_TRUE(first);
  first->pickRow(0);
  const QPointer<InstalledAppPicker> closed = first;
  field.showApps();
  const QPointer<InstalledAppPicker> second = field.picker();
  ASSERT_TRUE(second);
  ASSERT_TRUE(gone(closed));
  EXPECT_EQ(field.picker(), second.data());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !second->loading(); }));
  second->pickRow(1);
  EXPECT_EQ(field.appID(), "app2");
  EXPECT_EQ(field.picker(), nullptr);
  EXPECT_TRUE(gone(second));
}

// The names of the picker's rows that assistive tools read as selected.
QStringList selectedRows(const InstalledAppPicker& picker) {
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(picker.findChild<QListView*>());
  QStringList out;
  for (int i = 0; list && i < list->childCount(); ++i) {
    if (list->child(i)->state().selected) out << list->child(i)->text(QAccessible::Name);
  }
  return out;
}

// Offscreen no assistive tool listens, so the list's rows are not read anew after a search resets them: each
// case reads them once, from a fresh opening of the list.
TEST_F(InstalledAppsFieldTest, TheChosenRowReadsAsSelectedWhereverTheSearchPutsIt) {
  AppRuleField field("Kate", std::string("kde-org.kde.Kate"), false, false);
  field.show();
  const auto reopened = [&](const QString& search) {
    if (field.picker()) field.picker()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !field.picker(); }));
    InstalledAppPicker* picker = loaded(field);
    if (picker) picker->setSearch(search);
    return picker;
  };
  const struct {
    const char* search;
    int row;
  } cases[] = {{"", 4}, {"t", 1}, {"kat", 0}};
  for (const auto& [search, row] : cases) {
    InstalledAppPicker* picker = reopened(search);
    ASSERT_TRUE(picker);
    EXPECT_EQ(selectedRows(*picker), QStringList{"Kate"}) << search;
    EXPECT_TRUE(picker->findChild<QListView*>()->selectionModel()->isRowSelected(row)) << search;
  }
  InstalledAppPicker* picker = reopened("twin");
  ASSERT_TRUE(picker);
  EXPECT_EQ(selectedRows(*picker), QStringList{}) << "the chosen app is hidden";

  AppRuleField none("", std::nullopt, false, false);
  none.show();
  picker = loaded(none);
  ASSERT_TRUE(picker);
  EXPECT_EQ(selectedRows(*picker), QStringList{}) << "no chosen app, no selected row";
}

TEST_F(InstalledAppsFieldTest, MatchByNameAndClearRestriction) {
  AppRuleField required("Kate", std::string("kde-org.kde.Kate"), false, false);
  EXPECT_EQ(caption(required), "App");
  required.matchByName();
  EXPECT_TRUE(required.manual());
  EXPECT_EQ(required.appID(), std::nullopt);
  EXPECT_EQ(required.name(), "Kate");
  EXPECT_EQ(caption(required), "App name contains");
  EXPECT_FALSE(required.findChild<QWidget*>("match-by-name"));
  EXPECT_FALSE(required.findChild<QWidget*>("clear-restriction"));

  AppRuleField optional("", std::nullopt, false, true);
  EXPECT_EQ(caption(optional), "Only in app \u00B7 optional");
  EXPECT_FALSE(optional.findChild<QWidget*>("clear-restriction")) << "nothing to clear";
  optional.matchByName();
  ASSERT_TRUE(optional.findChild<QWidget*>("clear-restriction"));
  optional.clearRestriction();
  EXPECT_EQ(optional.name(), "");
  EXPECT_FALSE(optional.manual());
  EXPECT_EQ(optional.findChild<QLabel*>("app-name")->text(), "Any app");
}

TEST_F(InstalledAppsFieldTest, BrowsingReadsTheChosenEntry) {
  AppRuleField field("Kate", std::string("kde-org.kde.Kate"), false, false);
  field.chooseFile(QString::fromStdString(folder / "missing.desktop"));
  EXPECT_EQ(field.error(), "Couldn\u2019t open the selected app. Try choosing it again.");
  field.chooseFile(QString::fromStdString(folder / "system/applications/hidden.desktop"));
  EXPECT_EQ(field.error(), "Choose an app that can appear in the foreground.");
  EXPECT_EQ(field.appID(), "kde-org.kde.Kate") << "the earlier choice stays";
  EXPECT_EQ(field.findChild<QLabel*>("app-error")->text(), "Choose an app that can appear in the foreground.");

  field.chooseFile(QString::fromStdString(folder.write("downloads/tool.desktop", entry("Name=Tool\n"))));
  EXPECT_EQ(field.appID(), "tool");
  EXPECT_EQ(field.name(), "Tool");
  EXPECT_EQ(field.error(), std::nullopt);
}

TEST_F(InstalledAppsFieldTest, APopupClosedBeforeTheCatalogueWritesNothing) {
  AppRuleField field("Kate", std::string("kde-org.kde.Kate"), false, false);
  field.show();
  field.showApps();
  field.picker()->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !field.picker(); }));
  QTest::qWait(300);
  EXPECT_EQ(field.appID(), "kde-org.kde.Kate");
  // Each opening reads the catalogue anew (a fast read may already have landed).
  field.showApps();
  ASSERT_NE(field.picker(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !field.picker()->loading(); }));
  EXPECT_FALSE(field.picker()->shownApps().empty());
}

TEST(InstalledAppsEmpty, AnEmptyCatalogueOffersBrowse) {
  test::freshApplication();
  test::TempFolder folder;
  ScopedVariable dataHome{"XDG_DATA_HOME", folder / "home"};
  ScopedVariable dataDirs{"XDG_DATA_DIRS", folder / "system"};
  AppRuleField field("", std::nullopt, false, false);
  field.showApps();
  InstalledAppPicker* picker = field.picker();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->loading(); }, 20000));
  EXPECT_EQ(picker->statusText(), "No apps found. Use Browse to select one.");
}

}  // namespace
}  // namespace pendrel
