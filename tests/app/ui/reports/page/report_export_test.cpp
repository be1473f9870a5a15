// The report exports: suggested names, atomic writes, notices and errors.
#include <gtest/gtest.h>

#include <QFile>

#include <fstream>
#include <sstream>

#include "app/model/ledger_model.h"
#include "app/ui/reports/core/report_strings.h"
#include "tests/app/ui/reports/page/report_model_fixture.h"
#include "tests/support/run_program.h"

namespace pendrel {
namespace {

class ReportExportTest : public test::ReportModelFixture {
 protected:
  ReportModel& ready() {
    ReportModel& report = model();
    report.configure(snapshot(), 1);
    EXPECT_TRUE(rendered());
    return report;
  }

  std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }

  // The PDF export's outcome is in.
  bool written() {
    return test::processEventsUntil([this] { return ledger.notice() || ledger.error(); });
  }
  std::string text(const std::string& pdf) {
    const test::ProgramRun run = test::runProgram({"pdftotext", pdf, "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  }

  LedgerModel ledger;
};

TEST_F(ReportExportTest, EachExportSuggestsItsNameAndPostsOneNotice) {
  ReportModel& report = ready();
  const struct {
    std::function<void()> run;
    const char* name;
    const char* extension;
    const char* notice;
    const char* starts;
  } cases[] = {
      {[&] { report.exportPDF(ledger); }, "Report-Beta-2024-02-01.pdf", "pdf", "PDF exported", "%PDF"},
      {[&] { report.exportCSV(false, ledger); }, "Report-Beta-2024-02-01.csv", "csv", "CSV exported", "\xEF\xBB\xBF"},
      {[&] { report.exportCSV(true, ledger); }, "Report-Beta-2024-02-01-entries.csv", "csv", "CSV exported",
       "\xEF\xBB\xBFid,"},
  };
  for (const auto& c : cases) {
    requests.clear();
    ledger.setNotice(std::nullopt);
    const std::string path = folder / c.name;
    destination = QString::fromStdString(path);
    c.run();
    ASSERT_EQ(requests.size(), 1u) << c.name;
    EXPECT_EQ(requests.front().suggestedName, c.name);
    EXPECT_EQ(requests.front().extension, c.extension);
    EXPECT_EQ(ledger.notice(), c.notice);
    EXPECT_EQ(ledger.error(), std::nullopt);
    EXPECT_EQ(contents(path).rfind(c.starts, 0), 0u) << c.name;
  }
}

TEST_F(ReportExportTest, ASemicolonFileIsStillACsvFile) {
  ReportModel& report = ready();
  ReportOptions options = report.options();
  options.csvSeparator = ReportCSVSeparator::semicolon;
  report.setOptions(options);
  destination = QString::fromStdString(folder / "semi.csv");
  report.exportCSV(false, ledger);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front().suggestedName, "Report-Beta-2024-02-01.csv");
  EXPECT_NE(contents(folder / "semi.csv").find(';'), std::string::npos);
}

TEST_F(ReportExportTest, ThePdfCarriesAChangeThatHasNotRenderedYet) {
  ReportModel& report = ready();
  ReportOptions options = report.options();
  options.title = "Fresh title";
  report.setOptions(options);
  ASSERT_TRUE(report.updating());
  const std::string path = folder / "fresh.pdf";
  destination = QString::fromStdString(path);
  report.exportPDF(ledger);
  ASSERT_TRUE(written());
  const test::ProgramRun text = test::runProgram({"pdftotext", path, "-"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Fresh title"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Beta"), std::string::npos);
}

TEST_F(ReportExportTest, ANewPdfIsMadeOffTheGuiThreadWhileTheDialogIsOpen) {
  ReportModel& report = ready();
  // The next day the preview's document no longer reads as made now.
  now += 24 * 3600 * 1000;
  const std::string path = folder / "next-day.pdf";
  destination = QString::fromStdString(path);
  bool makingAtDialog = false;
  asked = [&] { makingAtDialog = report.exportingPdf(); };
  report.exportPDF(ledger);
  EXPECT_TRUE(makingAtDialog) << "the dialog opens while the document is being made";
  ASSERT_TRUE(written());
  EXPECT_FALSE(report.exportingPdf());
  EXPECT_EQ(ledger.notice(), "PDF exported");
  const std::string generated = ReportStrings(report.rendering()->document).generated(now);
  EXPECT_NE(text(path).find(generated), std::string::npos) << generated << "\n" << text(path);
  EXPECT_NE(contents(path), report.rendering()->pdf.toStdString());
}

TEST_F(ReportExportTest, ThePreviewThatReadsAsMadeNowIsTheFile) {
  ReportModel& report = ready();
  now += 3600 * 1000;
  const std::string path = folder / "same.pdf";
  destination = QString::fromStdString(path);
  bool makingAtDialog = true;
  asked = [&] { makingAtDialog = report.exportingPdf(); };
  report.exportPDF(ledger);
  EXPECT_FALSE(makingAtDialog);
  EXPECT_EQ(ledger.notice(), "PDF exported");
  EXPECT_EQ(contents(path), report.rendering()->pdf.toStdString());
}

TEST_F(ReportExportTest, ACancelledExportWritesNothingWhenItsDocumentComesLate) {
  ReportModel& report = ready();
  now += 24 * 3600 * 1000;
  destination = std::nullopt;
  report.exportPDF(ledger);
  EXPECT_FALSE(report.exportingPdf());
  // Another export may start at once; a second Ctrl+E while its document is made asks for nothing.
  destination = QString::fromStdString(folder / "second.pdf");
  int dialogs = 0;
  asked = [&] {
    ++dialogs;
    report.exportPDF(ledger);
  };
  report.exportPDF(ledger);
  EXPECT_EQ(dialogs, 1);
  ASSERT_TRUE(written());
  Ledger::waitForAll();
  QCoreApplication::processEvents();
  EXPECT_EQ(ledger.notice(), "PDF exported");
  EXPECT_EQ(ledger.error(), std::nullopt);
  EXPECT_TRUE(QFile::exists(*destination));
  EXPECT_FALSE(report.exportingPdf());
}

TEST_F(ReportExportTest, CancelWritesNothingAndSaysNothing) {
  ReportModel& report = ready();
  destination = std::nullopt;
  report.exportPDF(ledger);
  report.exportCSV(true, ledger);
  EXPECT_EQ(requests.size(), 2u);
  EXPECT_EQ(ledger.notice(), std::nullopt);
  EXPECT_EQ(ledger.error(), std::nullopt);
}

TEST_F(ReportExportTest, AFailedWriteShowsItsErrorAndLeavesTheDestinationAlone) {
  ReportModel& report = ready();
  destination = QString::fromStdString(folder / "missing/folder/report.pdf");
  report.exportPDF(ledger);
  EXPECT_EQ(ledger.notice(), std::nullopt);
  ASSERT_TRUE(ledger.error());
  EXPECT_FALSE(ledger.error()->empty());
  EXPECT_FALSE(QFile::exists(*destination));

  // A read-only folder: the old file stays whole.
  const std::string kept = folder.write("locked/report.pdf", "old");
  ASSERT_EQ(::chmod((folder / "locked").c_str(), 0555), 0);
  destination = QString::fromStdString(kept);
  ledger.setError(std::nullopt);
  report.exportPDF(ledger);
  ::chmod((folder / "locked").c_str(), 0755);
  if (::geteuid() != 0) {
    EXPECT_TRUE(ledger.error());
    EXPECT_EQ(contents(kept), "old");
  }
}

TEST_F(ReportExportTest, NothingIsExportedWhileTheReportCannotBe) {
  ReportModel& report = model();
  report.exportPDF(ledger);  // no client, no rows
  runner.hold({"report-rows"});
  report.configure(snapshot(), 1);
  ASSERT_TRUE(report.loading());
  report.exportCSV(false, ledger);
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(ledger.notice(), std::nullopt);
  runner.release();
}

}  // namespace
}  // namespace pendrel
