// The report option panels offscreen over a model with a scripted runner: notes, states, bindings and group flags.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDateEdit>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/report_day_picker.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/reports/report_header_options.h"
#include "app/ui/reports/report_how_options.h"
#include "app/ui/reports/report_option_controls.h"
#include "app/ui/reports/report_page.h"
#include "app/ui/reports/report_page_options.h"
#include "app/ui/reports/report_project_list.h"
#include "app/ui/reports/report_what_options.h"
#include "tests/app/ui/reports/page/report_model_fixture.h"
#include "tests/support/virtual_display.h"

namespace pendrel {
namespace {

using Column = ReportOptionalColumn;

// The one child of the type whose accessible name is the name.
template <typename Widget>
Widget* named(const QWidget* parent, const QString& name) {
  Widget* found = nullptr;
  for (Widget* child : parent->findChildren<Widget*>()) {
    if (child->accessibleName() != name) continue;
    EXPECT_EQ(found, nullptr) << "two controls named " << name.toStdString();
    found = child;
  }
  EXPECT_NE(found, nullptr) << "no control named " << name.toStdString();
  return found;
}

qreal opacity(const QWidget* control) {
  const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(control->graphicsEffect());
  return effect ? effect->opacity() : 1.0;
}

// The caption's plain words: the label and, after " · ", the note.
QString caption(const SheetField* field) { return QTextDocumentFragment::fromHtml(field->caption()->text()).toPlainText(); }

SheetField* fieldOf(const QWidget* control) {
  for (QWidget* up = control->parentWidget(); up; up = up->parentWidget()) {
    if (auto* field = qobject_cast<SheetField*>(up)) return field;
  }
  return nullptr;
}

class ReportOptionsPanelsTest : public test::ReportModelFixture {
 protected:
  void setColumns(ReportModel& report, std::set<Column> columns, ReportDetail detail) {
    ReportOptions options = report.options();
    options.columns = std::move(columns);
    options.detail = detail;
    report.setOptions(options);
  }

  // Five projects for Five, one for One, none for None.
  static Snapshot clients() {
    Snapshot made;
    made.timezone = "UTC";
    made.clients = {"None"};
    for (const char* name : {"A", "B", "C", "D", "E"}) made.projects.push_back(test::project(name, "Five"));
    made.projects.push_back(test::project("Solo", "One"));
    return made;
  }
};

TEST_F(ReportOptionsPanelsTest, ControlsAreDimmedAndDisabledWhereTheirChoiceCannotApply) {
  ReportModel& report = model();
  report.configure(snapshot(), 1);
  ReportWhatOptions what(report);
  ReportHowOptions how(report);
  auto* expenses = named<SheetSegments>(&what, "Expenses");
  auto* groupBy = named<SheetSegments>(&how, "Group under");
  auto* detail = named<SheetSegments>(&how, "Detail");
  const QList<SheetChip*> chips = how.findChild<QWidget*>("report-columns")->findChildren<SheetChip*>();
  ASSERT_EQ(chips.size(), 7);
  SheetChip* timeRange = chips.front();
  EXPECT_EQ(timeRange->text(), "Time range");

  setColumns(report, {Column::hours, Column::timeRange}, ReportDetail::task);
  EXPECT_FALSE(expenses->isEnabled());
  EXPECT_DOUBLE_EQ(opacity(expenses), 0.5);
  EXPECT_EQ(caption(fieldOf(expenses)), QString::fromUtf8("Expenses \u00B7 needs Rate or Amount"));
  // The choice is kept, and still shown selected, while its chip is dimmed.
  EXPECT_FALSE(timeRange->isEnabled());
  EXPECT_DOUBLE_EQ(opacity(timeRange), 0.4);
  EXPECT_EQ(timeRange->toolTip(), "Time range needs the Entry detail");
  EXPECT_TRUE(timeRange->selected());
  EXPECT_TRUE(groupBy->isEnabled());

  // Picking Amount among the chips and Entry as the detail brings both back at once.
  chips[3]->click();
  EXPECT_TRUE(report.options().columns.count(Column::amount));
  EXPECT_TRUE(chips[3]->selected());
  EXPECT_TRUE(expenses->isEnabled());
  EXPECT_DOUBLE_EQ(opacity(expenses), 1.0);
  EXPECT_EQ(caption(fieldOf(expenses)), "Expenses");
  detail->segments().last()->click();
  EXPECT_EQ(report.options().detail, ReportDetail::entry);
  EXPECT_TRUE(timeRange->isEnabled());
  EXPECT_DOUBLE_EQ(opacity(timeRange), 1.0);
  EXPECT_EQ(timeRange->toolTip(), "");

  // Totals leave nothing to group under; the grouping is kept.
  const ReportGroupBy grouping = report.options().groupBy;
  detail->segments().first()->click();
  EXPECT_EQ(report.options().detail, ReportDetail::totals);
  EXPECT_FALSE(groupBy->isEnabled());
  EXPECT_DOUBLE_EQ(opacity(groupBy), 0.5);
  EXPECT_EQ(report.options().groupBy, grouping);
  for (SheetChip* chip : chips.mid(1)) EXPECT_TRUE(chip->isEnabled()) << chip->text().toStdString();
}

TEST_F(ReportOptionsPanelsTest, TheProjectsNoteCountsTheChosenProjects) {
  ReportModel& report = model();
  report.configure(clients(), 1);
  SheetField* field = ReportWhatOptions::projectsField(report);
  std::unique_ptr<QWidget> owner(field);
  const auto noneShown = [&] {
    for (const QLabel* label : field->findChildren<QLabel*>()) {
      if (label->text() == "This client has no projects yet.") return !label->isHidden();
    }
    return false;
  };
  auto* list = field->findChild<ReportProjectList*>();

  report.select("Five");
  EXPECT_EQ(caption(field), QString::fromUtf8("Projects \u00B7 all 5"));
  // All projects chosen: every row is marked.
  ASSERT_EQ(list->rows().size(), 6u);
  for (const ReportCheckRow* row : list->rows()) EXPECT_TRUE(row->isChecked()) << row->text().toStdString();
  list->rows()[1]->click();
  list->rows()[2]->click();
  list->rows()[3]->click();
  EXPECT_EQ(caption(field), QString::fromUtf8("Projects \u00B7 2 of 5"));
  EXPECT_FALSE(list->rows()[0]->isChecked());

  report.select("One");
  EXPECT_EQ(caption(field), QString::fromUtf8("Projects \u00B7 1 project"));
  EXPECT_FALSE(noneShown());
  report.select("None");
  EXPECT_EQ(caption(field), QString::fromUtf8("Projects \u00B7 all 0"));
  EXPECT_TRUE(noneShown());
  EXPECT_TRUE(list->isHidden());
}

TEST_F(ReportOptionsPanelsTest, ProjectRowsToggleThroughTheModel) {
  Snapshot three = snapshot();
  three.projects = {test::project("A", "Beta"), test::project("B", "Beta"), test::project("C", "Beta")};
  ReportModel& report = model();
  report.configure(three, 1);
  ReportProjectList list(report);
  ASSERT_EQ(list.rows().size(), 4u);
  EXPECT_EQ(list.rows()[0]->text(), "All projects");
  EXPECT_FALSE(list.rows()[0]->dot());
  EXPECT_TRUE(list.rows()[2]->dot());

  QTest::mouseClick(list.rows()[2], Qt::LeftButton);
  EXPECT_EQ(report.projects(), (std::set<std::string>{"A", "C"}));
  EXPECT_EQ(settings().value("report.projects.Beta").toStringList(), (QStringList{"A", "C"}));
  EXPECT_FALSE(list.rows()[2]->isChecked());
  EXPECT_TRUE(list.rows()[1]->isChecked());
  QTest::mouseClick(list.rows()[2], Qt::LeftButton);
  EXPECT_TRUE(report.projects().empty());
  settings().sync();
  EXPECT_TRUE(settings().value("report.projects.Beta").toStringList().isEmpty());
  EXPECT_TRUE(settings().contains("report.projects.Beta"));

  // "All projects" clears an explicit choice.
  list.rows()[1]->click();
  ASSERT_FALSE(report.projects().empty());
  list.rows()[0]->click();
  EXPECT_TRUE(report.projects().empty());
  EXPECT_TRUE(list.rows()[0]->isChecked());
}

TEST_F(ReportOptionsPanelsTest, TheOnlyProjectsRowChangesNothing) {
  ReportModel& report = model();
  report.configure(snapshot(), 1);
  ReportProjectList list(report);
  ASSERT_EQ(list.rows().size(), 2u);
  const std::size_t calls = runner.calls.size();
  list.rows()[1]->click();
  EXPECT_TRUE(report.projects().empty());
  EXPECT_TRUE(list.rows()[1]->isChecked());
  EXPECT_TRUE(list.rows()[0]->isChecked());
  // Still all projects: nothing new to fetch.
  EXPECT_EQ(runner.calls.size(), calls);
}

TEST_F(ReportOptionsPanelsTest, CustomShowsTheDayPickersEachChangingItsOwnSide) {
  ReportModel& report = model();
  report.configure(snapshot(), 1);
  SheetField* period = ReportWhatOptions::periodField(report);
  std::unique_ptr<QWidget> owner(period);
  auto* days = period->findChild<QWidget*>("report-custom-days");
  const QList<ReportDayPicker*> pickers = days->findChildren<ReportDayPicker*>();
  ASSERT_EQ(pickers.size(), 2);
  EXPECT_EQ(pickers[0]->dateEdit()->accessibleName(), "First day day");
  EXPECT_TRUE(days->isHidden());

  named<SheetMenu>(period, "Period")->setSelection(int(ReportRangeChoice::lastMonth));
  emit named<SheetMenu>(period, "Period")->selectionChanged(int(ReportRangeChoice::custom));
  ASSERT_TRUE(report.isCustomRange());
  EXPECT_FALSE(days->isHidden());
  EXPECT_EQ(pickers[0]->dateEdit()->date(), QDate(2024, 2, 1));
  EXPECT_EQ(pickers[1]->dateEdit()->date(), QDate(2024, 2, 29));
  EXPECT_EQ(named<SheetMenu>(period, "Period")->shownText(), "Custom");

  // A new first day keeps the last, and a new last day keeps the first.
  pickers[0]->dateEdit()->setDate(QDate(2024, 2, 10));
  EXPECT_EQ(report.options().range, ReportRange::custom("2024-02-10", "2024-02-29"));
  pickers[1]->dateEdit()->setDate(QDate(2024, 2, 20));
  EXPECT_EQ(report.options().range, ReportRange::custom("2024-02-10", "2024-02-20"));

  // A last day before the first shows the model's error in red ink.
  pickers[1]->dateEdit()->setDate(QDate(2024, 2, 5));
  auto* error = period->findChild<QLabel*>("report-range-error");
  ASSERT_TRUE(report.rangeError());
  EXPECT_FALSE(error->isHidden());
  EXPECT_EQ(error->text().toStdString(), *report.rangeError());
  EXPECT_EQ(error->palette().color(QPalette::WindowText), Theme::ink(Theme::Tint::red).current());

  // A preset hides the pickers again.
  emit named<SheetMenu>(period, "Period")->selectionChanged(int(ReportRangeChoice::thisMonth));
  EXPECT_TRUE(days->isHidden());
  EXPECT_TRUE(error->isHidden());
}

TEST_F(ReportOptionsPanelsTest, AnUnreadableCustomStartShowsTodayAndWritesNothing) {
  ReportModel& report = model();
  report.configure(snapshot(), 1);
  ReportOptions options = report.options();
  options.range = ReportRange::custom("", "2024-02-10");
  report.setOptions(options);
  SheetField* period = ReportWhatOptions::periodField(report);
  std::unique_ptr<QWidget> owner(period);
  const QList<ReportDayPicker*> pickers = period->findChildren<ReportDayPicker*>();
  ASSERT_EQ(pickers.size(), 2);
  EXPECT_EQ(pickers[0]->dateEdit()->date(), QDateTime::currentDateTimeUtc().date());
  EXPECT_EQ(pickers[1]->dateEdit()->date(), QDate(2024, 2, 10));
  // Another change makes the pickers show the options again; still nothing is written.
  options.title = "Again";
  report.setOptions(options);
  EXPECT_EQ(report.options().range, ReportRange::custom("", "2024-02-10"));
}

TEST_F(ReportOptionsPanelsTest, HeaderPlaceholdersFollowTheReportLanguage) {
  ReportModel& report = model();
  report.configure(snapshot(), 1);
  settings().setValue("report.group.header", true);
  settings().setValue("report.group.page", true);
  ReportHeaderOptions header(report);
  ReportPageOptions page(report);
  ASSERT_TRUE(header.content());
  auto* title = named<QLineEdit>(&header, "Title");
  auto* name = named<QLineEdit>(&header, "Your name");
  auto* language = named<SheetMenu>(&page, "Language");
  emit language->selectionChanged(int(ReportLanguage::en));
  EXPECT_EQ(title->placeholderText(), "Work report");
  EXPECT_EQ(name->placeholderText(), "Consultant");
  emit language->selectionChanged(int(ReportLanguage::de));
  EXPECT_EQ(report.options().language, ReportLanguage::de);
  EXPECT_EQ(title->placeholderText(), QString::fromUtf8("T\u00e4tigkeitsbericht"));
  EXPECT_EQ(name->placeholderText(), "Berater");
  EXPECT_EQ(language->shownText(), "Deutsch");
  EXPECT_EQ(named<QPlainTextEdit>(&header, "Your details")->placeholderText(), "Business name, address, VAT number");

  // The Page group's segments write their fields.
  named<SheetSegments>(&page, "Paper")->segments().last()->click();
  named<SheetSegments>(&page, "Orientation")->segments().last()->click();
  named<SheetSegments>(&page, "CSV separator")->segments().last()->click();
  EXPECT_EQ(report.options().paper, ReportPaper::letter);
  EXPECT_EQ(report.options().orientation, ReportOrientation::landscape);
  EXPECT_EQ(report.options().csvSeparator, ReportCSVSeparator::semicolon);
}

TEST_F(ReportOptionsPanelsTest, EveryKeystrokeWritesTheTitleAndTheModelRendersOnceAfterTyping) {
  ReportModel& report = model();
  report.configure(snapshot(), 1);
  ASSERT_TRUE(rendered());
  settings().setValue("report.group.header", true);
  ReportHeaderOptions header(report);
  header.show();
  auto* title = named<QLineEdit>(&header, "Title");
  QSignalSpy renders(&report, &ReportModel::renderingChanged);
  QStringList written;
  QObject::connect(&report, &ReportModel::optionsChanged, &header,
          [&] { written.append(QString::fromStdString(report.options().title)); });
  QTest::keyClicks(title, "March");
  EXPECT_EQ(written, (QStringList{"M", "Ma", "Mar", "Marc", "March"}));
  ASSERT_TRUE(test::processEventsUntil([&] { return !report.updating(); }));
  test::processEventsUntil([] { return false; }, 400);
  EXPECT_EQ(renders.count(), 1);
  EXPECT_EQ(report.rendering()->document.header.title, "March");

  // A note typed into the text area lands in the options too; a new client's text replaces the shown one.
  auto* note = named<QPlainTextEdit>(&header, "Note");
  QTest::keyClicks(note, "Hi");
  EXPECT_EQ(report.options().note, "Hi");
  ReportOptions options = report.options();
  options.note = "From elsewhere";
  report.setOptions(options);
  EXPECT_EQ(note->toPlainText(), "From elsewhere");
}

TEST_F(ReportOptionsPanelsTest, GroupFlagsStartFromTheirDefaultsAndSurviveANewPanel) {
  ReportModel& report = model();
  report.configure(snapshot(), 1);
  {
    ReportWhatOptions what(report);
    ReportHowOptions how(report);
    ReportHeaderOptions header(report);
    ReportPageOptions page(report);
    EXPECT_TRUE(what.isOpen());
    EXPECT_TRUE(what.content());
    EXPECT_TRUE(how.isOpen());
    EXPECT_FALSE(header.isOpen());
    EXPECT_FALSE(header.content());
    EXPECT_FALSE(page.isOpen());
    EXPECT_EQ(header.header()->toolTip(), "Show Header");
    EXPECT_EQ(what.header()->toolTip(), "Hide What");
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(header.header());
    ASSERT_TRUE(access);
    EXPECT_EQ(access->text(QAccessible::Value), "Collapsed");
    EXPECT_EQ(access->text(QAccessible::Name), "Header");

    // A click on the empty end of the row opens the group and builds its rows.
    header.resize(340, 300);
    header.show();
    QTest::mouseClick(header.header(), Qt::LeftButton, {},
                      QPoint(header.header()->width() - 3, header.header()->height() / 2));
    EXPECT_TRUE(header.isOpen());
    EXPECT_TRUE(header.content());
    EXPECT_EQ(access->text(QAccessible::Value), "Expanded");
    EXPECT_EQ(header.header()->toolTip(), "Hide Header");
    QTest::mouseClick(what.header(), Qt::LeftButton);
    EXPECT_FALSE(what.content());
    EXPECT_TRUE(test::processEventsUntil([&] { return what.header()->angle() == 0; }));
  }
  ReportModel& again = model();
  ReportWhatOptions what(again);
  ReportHeaderOptions header(again);
  ReportPageOptions page(again);
  EXPECT_FALSE(what.isOpen());
  EXPECT_TRUE(header.isOpen());
  EXPECT_DOUBLE_EQ(header.header()->angle(), 90);
  EXPECT_FALSE(page.isOpen());
}

TEST_F(ReportOptionsPanelsTest, SwitchesAndTheClientMenuChangeTheModel) {
  ReportModel& report = model();
  report.configure(snapshot(), 1);
  ReportWhatOptions what(report);
  ReportHowOptions how(report);
  const QList<ReportSwitch*> whatSwitches = what.findChildren<ReportSwitch*>();
  const QList<ReportSwitch*> howSwitches = how.findChildren<ReportSwitch*>();
  ASSERT_EQ(whatSwitches.size(), 1);
  ASSERT_EQ(howSwitches.size(), 1);
  ASSERT_TRUE(whatSwitches[0]->detailLabel());
  EXPECT_EQ(whatSwitches[0]->detailLabel()->text(), "Leave out internal and personal projects.");
  EXPECT_EQ(whatSwitches[0]->toggle()->accessibleName(), "Billable work only");
  EXPECT_FALSE(howSwitches[0]->detailLabel());

  ASSERT_TRUE(report.options().billableOnly);
  whatSwitches[0]->toggle()->click();
  EXPECT_FALSE(report.options().billableOnly);
  howSwitches[0]->toggle()->click();
  EXPECT_TRUE(report.options().separateAgents);
  // Set from elsewhere, the switch follows.
  ReportOptions options = report.options();
  options.billableOnly = true;
  report.setOptions(options);
  EXPECT_TRUE(whatSwitches[0]->toggle()->isChecked());

  named<SheetSegments>(&what, "Who")->segments()[1]->click();
  EXPECT_EQ(report.options().who, ReportWho::you);

  auto* client = named<SheetMenu>(&what, "Client");
  EXPECT_EQ(client->shownText(), "Beta");
  emit client->selectionChanged(QStringLiteral("Acme"));
  EXPECT_EQ(report.client(), "Acme");
  EXPECT_EQ(client->shownText(), "Acme");
}

TEST_F(ReportOptionsPanelsTest, WithoutClientsTheClientMenuAsksForOne) {
  ReportModel& report = model();
  SheetField* field = ReportWhatOptions::clientField(report);
  std::unique_ptr<QWidget> owner(field);
  auto* menu = named<SheetMenu>(field, "Client");
  EXPECT_EQ(menu->shownText(), "Choose a client");
  EXPECT_EQ(menu->shownColor(), SheetTheme::muted.current());
  // Clients arriving later make a new menu of them.
  report.configure(snapshot(), 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(named<SheetMenu>(field, "Client")->shownText(), "Beta");
}

TEST_F(ReportOptionsPanelsTest, ACheckRowsClickRunsItsActionWithoutFlippingItsMark) {
  ReportCheckRow unchecked("Web", QColor(Qt::red), false);
  ReportCheckRow checked("Web", std::nullopt, true);
  int runs = 0;
  QObject::connect(&unchecked, &QAbstractButton::clicked, [&] { ++runs; });
  unchecked.resize(300, 30);
  QTest::mouseClick(&unchecked, Qt::LeftButton);
  QTest::mouseClick(&checked, Qt::LeftButton);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(unchecked.isChecked());
  EXPECT_TRUE(checked.isChecked());
  EXPECT_EQ(unchecked.height(), 30);
  EXPECT_EQ(checked.titleLeft(), 0);
  EXPECT_GT(unchecked.titleLeft(), 7);
}

TEST_F(ReportOptionsPanelsTest, ATextAreaShowsItsFocusInItsBorder) {
  ReportTextArea area("Note", "Shown under the header", "");
  EXPECT_FALSE(area.focused());
  EXPECT_EQ(area.height(), 78);
  EXPECT_EQ(area.borderColor(), SheetTheme::border.current());
  EXPECT_EQ(area.fillColor(), SheetTheme::field.current());
  area.resize(320, 78);
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  area.activateWindow();
  area.editor()->setFocus();
  ASSERT_TRUE(test::processEventsUntil([&] { return area.focused(); }));
  EXPECT_EQ(area.borderColor(), SheetTheme::accent.current());
  EXPECT_DOUBLE_EQ(area.borderWidth(), 1.5);
  EXPECT_EQ(area.fillColor(), SheetTheme::fieldFocused.current());
}

TEST_F(ReportOptionsPanelsTest, TheColumnDrawsTheProjectListInTheFieldColoursOfEachAppearance) {
  AppearanceService::shared().force(false);
  Snapshot three = snapshot();
  three.projects = {test::project("Site", "Acme", "internal"), test::project("Web", "Beta"),
                    test::project("Docs", "Beta"), test::project("App", "Beta")};
  ReportModel& report = model();
  ReportPage page(report, three, 1);
  page.resize(1100, 750);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  ASSERT_TRUE(rendered());
  auto* list = page.findChild<ReportProjectList*>();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->rows().size(), 4u);
  const QRect box(list->mapTo(&page, QPoint(0, 0)), list->size());
  // The same widgets repaint in the other appearance.
  for (const auto& [dark, fill, border, file] :
       {std::tuple{false, "#F7F7F8", "#E4E4E7", "report-options-light.png"},
        std::tuple{true, "#26262A", "#3A3A3F", "report-options-dark.png"}}) {
    SCOPED_TRACE(file);
    AppearanceService::shared().force(dark);
    // The card the page stands on in the window.
    QPalette card = page.palette();
    card.setColor(QPalette::Window, Theme::card.current());
    page.setPalette(card);
    page.setAutoFillBackground(true);
    const QImage image = page.grab().toImage();
    image.save(QString::fromStdString(test::artefact(file)));
    EXPECT_EQ(image.pixelColor(box.left() + 5, box.center().y()), QColor(fill));
    EXPECT_EQ(image.pixelColor(box.center().x(), box.top()), QColor(border));
    EXPECT_EQ(image.pixelColor(box.center().x(), box.bottom()), QColor(border));
    EXPECT_EQ(image.pixelColor(box.left(), box.center().y()), QColor(border));
  }
  EXPECT_EQ(page.optionsColumn()->width(), 360);
  // The seven chips wrap onto a second line, which the column makes room for.
  const auto* columns = page.findChild<QWidget*>("report-columns");
  const QList<SheetChip*> chips = columns->findChildren<SheetChip*>();
  ASSERT_EQ(chips.size(), 7);
  EXPECT_GT(chips.last()->y(), chips.first()->y());
  for (const SheetChip* chip : chips) {
    EXPECT_TRUE(columns->rect().contains(chip->geometry())) << chip->text().toStdString();
  }
  AppearanceService::shared().force(std::nullopt);
}

}  // namespace
}  // namespace pendrel
