// The report PDF: the built-in font, Qt measuring, the writer's pages, and PDFs read back with poppler's tools.
#include "app/ui/reports/pdf/report_pdf.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>

#include "app/ui/reports/core/report_builder.h"
#include "app/ui/reports/pdf/report_fonts.h"
#include "app/ui/reports/pdf/report_rendering.h"
#include "app/ui/reports/pdf/report_text_measurer.h"
#include "tests/app/qt_application.h"
#include "tests/app/ui/reports/report_document_fixtures.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace pendrel::ReportPdf {
namespace {

constexpr std::int64_t aprilSecond = 1712059200000;  // 2024-04-02 12:00 UTC

ReportData marchRows() {
  std::ifstream file(std::string(PENDREL_FIXTURES_DIR) + "/report_rows_march.json");
  std::stringstream bytes;
  bytes << file.rdbuf();
  return ReportData::decode(bytes.str());
}

// The four-row March report as the builder makes it.
ReportDocument marchReport(ReportLanguage language) {
  ReportOptions options;
  options.language = language;
  options.reference = "INV-2024-001";
  return ReportBuilder::build(marchRows(), options, aprilSecond);
}

QByteArray rendered(const ReportDocument& document, ReportPaper paper = ReportPaper::a4,
                    ReportOrientation orientation = ReportOrientation::portrait) {
  test::application();
  return render(document, ReportStrings(document), paper, orientation);
}

class PdfFile {
 public:
  explicit PdfFile(const QByteArray& bytes) : path_(folder_.write("report.pdf", bytes.toStdString())) {}
  // A poppler tool's output for the file (the file's path goes last, then any extra arguments).
  std::string tool(const std::string& name, std::vector<std::string> options = {},
                   const std::vector<std::string>& after = {}) const {
    options.insert(options.begin(), name);
    options.push_back(path_);
    options.insert(options.end(), after.begin(), after.end());
    const test::ProgramRun run = test::runProgram(options);
    EXPECT_EQ(run.status, 0) << name << ": " << run.err;
    return run.out;
  }
  // The page's text, its no-break spaces as plain ones.
  std::string text(int page) const {
    const std::string number = std::to_string(page);
    std::string text = tool("pdftotext", {"-layout", "-f", number, "-l", number}, {"-"});
    for (const char* noBreak : {"\u00A0", "\u202F"}) {
      for (std::size_t at = text.find(noBreak); at != std::string::npos; at = text.find(noBreak, at)) {
        text.replace(at, std::string_view(noBreak).size(), " ");
      }
    }
    return text;
  }
  const test::TempFolder& folder() const { return folder_; }
  const std::string& path() const { return path_; }

 private:
  test::TempFolder folder_;
  std::string path_;
};

std::string infoField(const std::string& info, const std::string& field) {
  std::smatch match;
  const std::regex line("(^|\n)" + field + ":\\s+([^\n]*)");
  return std::regex_search(info, match, line) ? match[2].str() : "";
}

// Each text appears after the one before it.
void expectInOrder(const std::string& text, const std::vector<std::string>& wanted) {
  std::size_t from = 0;
  for (const std::string& each : wanted) {
    const std::size_t at = text.find(each, from);
    ASSERT_NE(at, std::string::npos) << "\"" << each << "\" missing after offset " << from << " in:\n" << text;
    from = at + each.size();
  }
}

TEST(ReportPdfFont, TheBuiltInFamilyHasEvenDigitsAndTheNeededCharacters) {
  test::application();
  ASSERT_TRUE(registerReportFonts());
  for (Weight weight : {Weight::regular, Weight::medium, Weight::semibold}) {
    const QFont font = qtFont({9.5, weight});
    EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(fontFamily));
    const QFontMetricsF metrics(font);
    for (char digit = '1'; digit <= '9'; ++digit) {
      EXPECT_EQ(metrics.horizontalAdvance(QChar(digit)), metrics.horizontalAdvance(QChar('0'))) << digit;
    }
    for (char32_t needed : {U'\u00A0', U'\u202F', U'€', U'–', U'—', U'’', U'·', U'•'}) {
      EXPECT_TRUE(metrics.inFontUcs4(needed)) << static_cast<unsigned>(needed);
    }
  }
  // The medium and semibold faces are their own, not a synthesised bold.
  EXPECT_LT(QFontMetricsF(qtFont({10, Weight::regular})).horizontalAdvance("Summary"),
            QFontMetricsF(qtFont({10, Weight::semibold})).horizontalAdvance("Summary"));
}

TEST(ReportPdfMeasurer, LineHeightsAndBreaks) {
  test::application();
  registerReportFonts();
  const ReportTextMeasurer measurer;
  for (auto [size, height] : std::vector<std::pair<double, double>>{
           {7, 12}, {7.5, 13}, {8, 14}, {8.5, 15}, {9.5, 16}, {11, 19}, {12.5, 21}, {20, 34}}) {
    EXPECT_EQ(makeStyle(measurer, size, Weight::regular, 0).lineHeight, height) << size;
  }
  const Font body{9.5, Weight::regular};
  // Fractional sizes keep their own widths.
  EXPECT_LT(measurer.width({7.5, Weight::regular}, "Amount"), measurer.width({8, Weight::regular}, "Amount"));
  const double word = measurer.width(body, "login");
  const std::vector<MeasuredLine> words = measurer.wrap(body, "login login login", word * 2.2);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].text, "login login");
  EXPECT_NEAR(words[0].width, measurer.width(body, "login login"), 0.01);
  // A word wider than the line breaks anywhere; a line feed always breaks.
  EXPECT_GT(measurer.wrap(body, "abcdefghijklmnopqrstuvwxyz", word).size(), 3u);
  const std::vector<MeasuredLine> lines = measurer.wrap(body, "Lovelace\nLondon", 400);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "London");
}

TEST(ReportPdfWriter, PagesInWholePointsAndFailuresGiveNoBytes) {
  const PageSize a4 = writerPageSize(ReportPaper::a4, ReportOrientation::portrait);
  EXPECT_EQ(a4, (PageSize{595, 842}));
  const PageSize exact = pageSize(ReportPaper::a4, ReportOrientation::portrait);
  EXPECT_NEAR(a4.width, exact.width, 0.5);
  EXPECT_NEAR(a4.height, exact.height, 0.5);
  EXPECT_EQ(writerPageSize(ReportPaper::letter, ReportOrientation::landscape), (PageSize{792, 612}));

  test::application();
  const ReportDocument document = test::fourRowDocument();
  const ReportStrings strings(document);
  QBuffer readOnly;
  readOnly.open(QIODevice::ReadOnly);
  EXPECT_FALSE(draw(readOnly, {Page{}}, document, strings, ReportPaper::a4, ReportOrientation::portrait));
  const test::TempFolder folder;
  QFile unwritable(QString::fromStdString(folder / "missing/report.pdf"));
  EXPECT_FALSE(draw(unwritable, {Page{}}, document, strings, ReportPaper::a4, ReportOrientation::portrait));
}

TEST(ReportPdfReadBack, InformationFontsAndSizes) {
  const PdfFile a4(rendered(marchReport(ReportLanguage::en)));
  const std::string info = a4.tool("pdfinfo");
  EXPECT_EQ(infoField(info, "Title"), "Work report");
  EXPECT_EQ(infoField(info, "Creator"), "Quillfen");
  EXPECT_EQ(infoField(info, "Pages"), "1");
  EXPECT_EQ(infoField(info, "Page size").rfind("595 x 842 pts", 0), 0u) << info;

  // Only the three faces of the one family, embedded with their Unicode maps.
  const std::string fonts = a4.tool("pdffonts");
  std::istringstream lines(fonts);
  std::string line;
  std::set<std::string> faces;
  int rows = 0;
  while (std::getline(lines, line)) {
    if (++rows <= 2) continue;
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    faces.insert(name.substr(name.find('+') + 1));
    // Embedded, and with a Unicode map.
    EXPECT_TRUE(std::regex_search(line, std::regex("Identity-H +yes +(yes|no) +yes "))) << line;
  }
  EXPECT_EQ(faces, (std::set<std::string>{"NotoSans-Regular", "NotoSans-Medium", "NotoSans-SemiBold"})) << fonts;

  const PdfFile letter(rendered(marchReport(ReportLanguage::fr), ReportPaper::letter, ReportOrientation::landscape));
  EXPECT_EQ(infoField(letter.tool("pdfinfo"), "Page size").rfind("792 x 612 pts", 0), 0u);
  EXPECT_EQ(infoField(letter.tool("pdfinfo"), "Title"), "Rapport d’activité");
}

TEST(ReportPdfReadBack, TextsOfTheMarchReportInEnglishAndGerman) {
  const PdfFile english(rendered(marchReport(ReportLanguage::en)));
  const std::string en = english.text(1);
  expectInOrder(en, {"Generated on Apr 2, 2024", "Work report", "Mar 1, 2024 – Mar 31, 2024", "Client", "Acme",
                     "Reference", "INV-2024-001", "Summary", "€160.00", "Total", "€186.15", "Work", "Description",
                     "Amount", "Login", "Expenses", "Hosting", "€25.00", "INV-2024-001", "Page 1 of 1"});
  EXPECT_EQ(en.find("Subtotal"), std::string::npos);

  const PdfFile german(rendered(marchReport(ReportLanguage::de)));
  const std::string de = german.text(1);
  expectInOrder(de, {"Tätigkeitsbericht", "Übersicht", "160,00 €", "Seite 1 von 1"});
  EXPECT_EQ(de.find("Zwischensumme"), std::string::npos);
}

TEST(ReportPdfReadBack, FooterPositionsAndGreys) {
  const ReportDocument document = marchReport(ReportLanguage::en);
  const PdfFile pdf(rendered(document));
  // Word boxes: <word xMin="…" yMin="…" xMax="…" yMax="…">text</word>
  const std::string boxes = pdf.tool("pdftotext", {"-bbox"}, {"-"});
  const std::regex wordBox(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  struct Box {
    double xMin, yMin, xMax, yMax;
    std::string text;
  };
  std::vector<Box> words;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), wordBox); it != std::sregex_iterator(); ++it) {
    words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
  }
  // The footer's words, left to right: the reference, then "Page 1 of 1".
  std::vector<Box> footer;
  std::copy_if(words.begin(), words.end(), std::back_inserter(footer), [](const Box& box) { return box.yMin > 780; });
  std::sort(footer.begin(), footer.end(), [](const Box& a, const Box& b) { return a.xMin < b.xMin; });
  ASSERT_EQ(footer.size(), 5u);
  const Box& reference = footer.front();
  const Box& last = footer.back();
  EXPECT_EQ(reference.text, "INV-2024-001");
  EXPECT_NEAR(reference.xMin, 40, 0.5);
  EXPECT_EQ(last.text, "1");
  EXPECT_NEAR(last.xMax, 595 - 40, 0.5);
  // The boxes run from the baseline less the ascent to the baseline plus the descent.
  registerReportFonts();
  const FontMetrics metrics = ReportTextMeasurer().metrics({7.5, Weight::regular});
  EXPECT_NEAR(last.yMax - metrics.descent, 800, 0.5);
  EXPECT_NEAR(reference.yMin + metrics.ascent, 800, 0.5);

  // At 72 dpi one pixel is one point.
  pdf.tool("pdftoppm", {"-r", "72", "-gray", "-singlefile"}, {pdf.folder() / "page"});
  std::ifstream image(pdf.folder() / "page.pgm", std::ios::binary);
  std::string magic;
  int width = 0;
  int height = 0;
  int maximum = 0;
  image >> magic >> width >> height >> maximum;
  image.get();
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height));
  image.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  ASSERT_EQ(magic, "P5");
  ASSERT_EQ(std::make_pair(width, height), std::make_pair(595, 842));
  const auto pixel = [&](int x, int y) { return static_cast<int>(pixels[static_cast<std::size_t>(y * width + x)]); };
  EXPECT_NEAR(pixel(300, 788), 217, 12);  // the footer rule at 842 − 54, grey 0.85
  EXPECT_EQ(pixel(300, 780), 255);
  // The first table's header band, grey 0.955, from the layout's own numbers.
  const ReportStrings strings(document);
  const ReportTextMeasurer measurer;
  const std::vector<Page> pages = layOut(document, strings, {595, 842}, measurer);
  const auto band = std::find_if(pages[0].begin(), pages[0].end(), [](const Op& op) { return std::holds_alternative<Ops::Band>(op); });
  ASSERT_NE(band, pages[0].end());
  const Ops::Band& header = std::get<Ops::Band>(*band);
  EXPECT_NEAR(pixel(static_cast<int>(header.x + header.width) - 3, static_cast<int>(header.y + 2)), 244, 2);
}

TEST(ReportPdfReadBack, LongListsRepeatTheColumnTitlesOnEveryPage) {
  const PdfFile pdf(rendered(test::entriesDocument(150)));
  const int pages = std::stoi(infoField(pdf.tool("pdfinfo"), "Pages"));
  ASSERT_GE(pages, 3);
  for (int page = 2; page <= pages; ++page) {
    SCOPED_TRACE(page);
    const std::string text = pdf.text(page);
    expectInOrder(text, {"Date", "Description", "Hours", "Rate", "Amount", "Web (continued)"});
    const std::string label = "Page " + std::to_string(page) + " of " + std::to_string(pages);
    const std::size_t at = text.rfind(label);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.find_first_not_of(" \n\f", at + label.size()), std::string::npos);
  }
}

TEST(ReportPdfReadBack, RendersOnSeveralThreadsAtOnce) {
  test::application();
  const ReportDocument document = test::entriesDocument(150);
  std::vector<std::future<QByteArray>> renders;
  for (ReportPaper paper : {ReportPaper::a4, ReportPaper::letter, ReportPaper::a4}) {
    renders.push_back(std::async(std::launch::async, [&document, paper] {
      return render(document, ReportStrings(document), paper, ReportOrientation::portrait);
    }));
  }
  std::vector<std::string> pageCounts;
  for (auto& each : renders) pageCounts.push_back(infoField(PdfFile(each.get()).tool("pdfinfo"), "Pages"));
  EXPECT_EQ(pageCounts[0], pageCounts[2]);
  EXPECT_EQ(pageCounts[0], infoField(PdfFile(rendered(document)).tool("pdfinfo"), "Pages"));
  EXPECT_FALSE(pageCounts[1].empty());
}

TEST(ReportRendering, MakeBuildsAndRendersAndKnowsAnEmptyReport) {
  test::application();
  ReportOptions options;
  options.language = ReportLanguage::es;
  const ReportRendering made = ReportRendering::make(marchRows(), options, aprilSecond);
  EXPECT_EQ(made.pdf.left(5), "%PDF-");
  EXPECT_FALSE(made.isEmpty());
  EXPECT_EQ(made.document.header.language, ReportLanguage::es);

  ReportDocument onlyTotals;
  onlyTotals.summary = {ReportSummaryItems::Tokens{5}, ReportSummaryItems::Total{test::money("0")}};
  EXPECT_TRUE((ReportRendering{onlyTotals, {}}).isEmpty());
  onlyTotals.summary.push_back(ReportSummaryItems::Expenses{test::money("1")});
  EXPECT_FALSE((ReportRendering{onlyTotals, {}}).isEmpty());
}

}  // namespace
}  // namespace pendrel::ReportPdf
