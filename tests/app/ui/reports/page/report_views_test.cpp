// The Reports page's widgets, offscreen: preview cases, status strip, canvas, reading place and export actions.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTest>

#include "app/model/ledger_model.h"
#include "app/ui/kit/busy_indicator.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/symbol_pill.h"
#include "app/ui/reports/report_export_actions.h"
#include "app/ui/reports/report_page.h"
#include "app/ui/reports/report_pdf_canvas.h"
#include "app/ui/reports/report_preview_pane.h"
#include "app/ui/reports/report_status_strip.h"
#include "tests/app/ui/reports/page/report_model_fixture.h"

namespace pendrel {
namespace {

// Every label text inside the widget, in child order.
QStringList texts(const QWidget* widget) {
  QStringList out;
  for (const QLabel* label : widget->findChildren<QLabel*>()) {
    if (!label->text().isEmpty()) out.append(label->text());
  }
  return out;
}

QStringList figures(const ReportStatusStrip& strip) {
  QStringList out;
  for (const QWidget* figure : strip.findChildren<QWidget*>("report-figure")) out.append(figure->accessibleName());
  return out;
}

// A PDF of blank A4 pages, opened for the preview.
std::shared_ptr<ReportPreview> pages(int count) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int page = 1; page < count; ++page) writer.newPage();
  }
  auto preview = std::make_shared<ReportPreview>(buffer.data());
  EXPECT_EQ(preview->pageCount(), count);
  return preview;
}

class ReportViewsTest : public test::ReportModelFixture {};

TEST_F(ReportViewsTest, ThePreviewBodyShowsTheFirstCaseThatApplies) {
  ReportModel& report = model();
  runner.hold({"report-rows"});
  ReportPreviewPane pane(report);
  pane.resize(700, 600);
  report.configure(snapshot(), 1);
  // Before the first rendering.
  EXPECT_TRUE(texts(pane.body()).contains(QString::fromUtf8("Building the report\u2026")));
  EXPECT_EQ(texts(pane.strip()).join("|"), QString::fromUtf8("Loading\u2026"));
  EXPECT_EQ(pane.strip()->progress()->accessibleName(), "Loading report rows");
  EXPECT_FALSE(pane.strip()->progress()->isHidden());

  runner.release();
  ASSERT_TRUE(rendered());
  EXPECT_EQ(pane.body(), pane.canvas());
  EXPECT_EQ(pane.canvas()->preview(), report.preview());
  EXPECT_EQ(figures(*pane.strip()), (QStringList{"Hours 1.50 h", QString::fromUtf8("Amount \u20AC120.00"), "Pages 1"}));
  EXPECT_TRUE(pane.strip()->progress()->isHidden());

  // A title change waits for its render: the figures stay, the progress names the update.
  ReportOptions options = report.options();
  options.title = "New";
  report.setOptions(options);
  EXPECT_EQ(pane.strip()->progress()->accessibleName(), "Updating the preview");
  EXPECT_FALSE(pane.strip()->progress()->isHidden());
  ASSERT_TRUE(rendered());

  // A period error, then a load error as well: the load error wins.
  report.setCustom("2024-02-10", "2024-02-09");
  EXPECT_TRUE(texts(pane.body()).contains("Choose a valid period"));
  EXPECT_TRUE(texts(pane.body()).contains("The last day must be on or after the first day."));
  runner.fail({"report-rows"}, "The ledger is locked.");
  report.setCustom("2024-02-01", "2024-02-09");
  ASSERT_TRUE(test::processEventsUntil([&] { return report.loadError().has_value(); }));
  report.setCustom("2024-02-10", "2024-02-09");
  ASSERT_TRUE(report.rangeError());
  EXPECT_TRUE(texts(pane.body()).contains(QString::fromUtf8("Quillfen couldn\u2019t build this report")));
  EXPECT_TRUE(texts(pane.body()).contains("The ledger is locked."));
  // The strip goes on with the last figures.
  EXPECT_EQ(figures(*pane.strip()).size(), 3);

  // "Try again" fetches again.
  runner.fail({"report-rows"}, "Still locked.");
  report.setCustom("2024-02-01", "2024-02-29");
  ASSERT_TRUE(test::processEventsUntil([&] { return report.loadError() == "Still locked."; }));
  runner.answer({"report-rows"}, rows("again"));
  const std::size_t calls = runner.calls.size();
  auto* retry = pane.body()->findChild<PillButton*>();
  ASSERT_TRUE(retry);
  EXPECT_EQ(retry->text(), "Try again");
  retry->click();
  EXPECT_EQ(runner.calls.size(), calls + 1);
  ASSERT_TRUE(test::processEventsUntil([&] { return pane.body() == pane.canvas(); }));
}

TEST_F(ReportViewsTest, WhileAPdfIsBeingMadeTheStripSaysSoAndTheButtonRests) {
  ReportModel& report = model();
  LedgerModel ledger;
  ReportPreviewPane pane(report);
  ReportExportActions actions(report, ledger);
  report.configure(snapshot(), 1);
  ASSERT_TRUE(rendered());
  // A day later the document is made anew, after the dialog has closed.
  now += 24 * 3600 * 1000;
  destination = QString::fromStdString(folder / "made.pdf");
  report.exportPDF(ledger);
  ASSERT_TRUE(report.exportingPdf());
  EXPECT_TRUE(texts(pane.strip()).contains(QString::fromUtf8("Making the PDF\u2026")));
  EXPECT_EQ(pane.strip()->progress()->accessibleName(), "Making the PDF");
  EXPECT_FALSE(pane.strip()->progress()->isHidden());
  EXPECT_FALSE(actions.pdfButton()->isEnabled());
  EXPECT_FALSE(actions.shortcut()->isEnabled());
  EXPECT_TRUE(actions.csvMenu()->isEnabled());

  ASSERT_TRUE(test::processEventsUntil([&] { return ledger.notice().has_value(); }));
  EXPECT_FALSE(texts(pane.strip()).contains(QString::fromUtf8("Making the PDF\u2026")));
  EXPECT_TRUE(pane.strip()->progress()->isHidden());
  EXPECT_TRUE(actions.pdfButton()->isEnabled());
}

TEST_F(ReportViewsTest, AReportWithoutWorkSaysSoInsteadOfItsPdf) {
  runner.answer({"report-rows"}, document(""));
  ReportModel& report = model();
  ReportPreviewPane pane(report);
  report.configure(snapshot(), 1);
  ASSERT_TRUE(rendered());
  EXPECT_TRUE(texts(pane.body()).contains("No billable work in this period"));
  EXPECT_EQ(texts(pane.strip()).join("|"), "Nothing to export yet");
  ReportOptions options = report.options();
  options.billableOnly = false;
  report.setOptions(options);
  EXPECT_TRUE(texts(pane.body()).contains("No work in this period"));
  EXPECT_TRUE(texts(pane.body()).contains("Choose another period or other projects, or include non-billable work."));
}

TEST_F(ReportViewsTest, TheCanvasSizesItsColumnAndZoom) {
  ReportPdfCanvas canvas;
  canvas.show();
  canvas.resize(1200, 800);
  EXPECT_EQ(canvas.pageWidth(), 595);
  EXPECT_DOUBLE_EQ(canvas.columnWidth(), 595 * 1.6 + 8);
  canvas.resize(100, 400);
  EXPECT_EQ(canvas.columnWidth(), 120);
  EXPECT_GE(canvas.scale(), 0.1);
  const int bar = canvas.view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, canvas.view());
  EXPECT_EQ(canvas.view()->width(), 120 + bar);

  canvas.setPreview(pages(1));
  canvas.resize(632, 800);
  EXPECT_EQ(canvas.pageWidth(), 595);
  EXPECT_EQ(canvas.columnWidth(), 600);
  EXPECT_DOUBLE_EQ(canvas.scale(), 592.0 / 603);
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
  EXPECT_NEAR(canvas.view()->zoomFactor(), canvas.scale() * 72 / dpi, 1e-9);
  EXPECT_EQ(canvas.view()->geometry(), QRect(16, 0, 600 + bar, 800));
  canvas.grab();
  EXPECT_EQ(canvas.view()->palette().color(QPalette::Dark), QColor(0xE6E4E0));
}

TEST_F(ReportViewsTest, TheReaderKeepsThePageAcrossDocuments) {
  ReportPdfCanvas canvas;
  canvas.resize(600, 500);
  canvas.show();
  canvas.setPreview(pages(5));
  QScrollBar* bar = canvas.view()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  canvas.showSpot(2, 0.5);
  EXPECT_EQ(canvas.currentPage(), 2);
  const int spot = bar->value();

  canvas.setPreview(pages(5));
  EXPECT_EQ(canvas.currentPage(), 2);
  EXPECT_NEAR(bar->value(), spot, 1);
  EXPECT_NEAR(canvas.offsetInPage(), 0.5, 0.01);

  canvas.setPreview(pages(2));
  EXPECT_EQ(canvas.currentPage(), 1);
  EXPECT_GT(bar->value(), 0);
}

TEST_F(ReportViewsTest, ExportsStayDisabledAndCtrlEInertUntilTheReportCanBeExported) {
  LedgerModel ledger;
  ReportModel& report = model();
  runner.hold({"report-rows"});
  QWidget window;
  auto* actions = new ReportExportActions(report, ledger, &window);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  report.configure(snapshot(), 1);
  EXPECT_FALSE(actions->pdfButton()->isEnabled());
  EXPECT_FALSE(actions->csvMenu()->isEnabled());
  EXPECT_EQ(actions->pdfButton()->toolTip(), "Export the report as a PDF (Ctrl+E)");
  QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
  EXPECT_TRUE(requests.empty());

  runner.release();
  ASSERT_TRUE(rendered());
  EXPECT_TRUE(actions->pdfButton()->isEnabled());
  EXPECT_TRUE(actions->csvMenu()->isEnabled());
  destination = std::nullopt;
  QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front().extension, "pdf");

  // Hidden with the page, the shortcut does nothing.
  window.hide();
  QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(requests.size(), 1u);
}

TEST_F(ReportViewsTest, ALedgerWithoutClientsShowsOnlyItsNotice) {
  Snapshot none = snapshot();
  none.projects = {test::project("Loose", std::nullopt)};
  ReportModel& report = model();
  ReportPage page(report, none, 1);
  page.show();
  EXPECT_EQ(page.optionsColumn(), nullptr);
  EXPECT_EQ(page.previewPane(), nullptr);
  EXPECT_TRUE(texts(&page).contains("No clients yet"));
  EXPECT_TRUE(runner.calls.empty());

  // A new revision with a client's project brings the whole page.
  ReportPage full(report, snapshot(), 2);
  full.resize(1100, 700);
  full.show();
  ASSERT_TRUE(full.optionsColumn());
  EXPECT_EQ(full.optionsColumn()->width(), 360);
  ASSERT_TRUE(full.previewPane());
  EXPECT_EQ(full.previewPane()->x(), 380);
  EXPECT_EQ(runner.calls.size(), 1u);
  // Shown again without a new revision, the model fetches nothing.
  full.hide();
  full.show();
  EXPECT_EQ(runner.calls.size(), 1u);
}

}  // namespace
}  // namespace pendrel
