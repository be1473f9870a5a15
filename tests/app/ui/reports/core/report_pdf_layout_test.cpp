// The PDF layout on a fixed-width measurer: rows, page breaks, the header block, table widths and the document walk.
#include "app/ui/reports/core/report_pdf_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/platform/unicode.h"
#include "tests/app/ui/reports/report_document_fixtures.h"

namespace pendrel::ReportPdf {
namespace {

using test::money;

// Every character is half the font size wide; ascent 0.8 and descent 0.2 of
// the size, so a line is ceil(1.22 × size) high. Wraps greedily at spaces,
// and anywhere inside a word wider than the line.
class FixedMeasurer : public TextMeasurer {
 public:
  FontMetrics metrics(const Font& font) const override { return {font.size * 0.8, font.size * 0.2}; }
  double width(const Font& font, std::string_view text) const override {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) unicode::nextScalar(text, at);
    return static_cast<double>(count) * font.size / 2;
  }
  std::vector<MeasuredLine> wrap(const Font& font, std::string_view text, double lineWidth) const override {
    const std::size_t fits = std::max<std::size_t>(1, static_cast<std::size_t>(lineWidth / (font.size / 2)));
    std::vector<MeasuredLine> lines;
    std::string line;
    const auto flush = [&] {
      if (!line.empty()) lines.push_back({line, width(font, line)});
      line.clear();
    };
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find(' ', start), text.size());
      std::string word(text.substr(start, end - start));
      if (!line.empty() && line.size() + 1 + word.size() > fits) flush();
      while (word.size() > fits) {
        flush();
        lines.push_back({word.substr(0, fits), width(font, word.substr(0, fits))});
        word.erase(0, fits);
      }
      line += line.empty() ? word : " " + word;
      start = end + 1;
    }
    flush();
    return lines;
  }
};

const FixedMeasurer measurer;

// One layout with its document and strings kept alive.
// A March report in euros with nothing in it.
ReportDocument blank() {
  ReportDocument document;
  document.header.start = "2024-03-01";
  document.header.end = "2024-03-31";
  document.header.currency = "EUR";
  return document;
}

struct Fixture {
  explicit Fixture(ReportDocument made = blank(), PageSize size = {595.28, 841.89})
      : document(std::move(made)), strings(document), layout(document, strings, size, measurer) {}
  ReportDocument document;
  ReportStrings strings;
  Layout layout;
};

std::vector<std::string> texts(const Page& page) {
  std::vector<std::string> found;
  for (const Op& op : page) {
    if (const auto* text = std::get_if<Ops::Text>(&op)) found.push_back(text->text);
  }
  return found;
}

const Ops::Text* findText(const Page& page, std::string_view wanted) {
  for (const Op& op : page) {
    if (const auto* text = std::get_if<Ops::Text>(&op); text && text->text == wanted) return text;
  }
  return nullptr;
}

bool pageHas(const Page& page, std::string_view wanted) { return findText(page, wanted) != nullptr; }

TEST(ReportPdfPrimitives, PageSizesAndStyles) {
  EXPECT_EQ(pageSize(ReportPaper::a4, ReportOrientation::portrait), (PageSize{595.28, 841.89}));
  EXPECT_EQ(pageSize(ReportPaper::a4, ReportOrientation::landscape), (PageSize{841.89, 595.28}));
  EXPECT_EQ(pageSize(ReportPaper::letter, ReportOrientation::portrait), (PageSize{612, 792}));
  EXPECT_EQ(pageSize(ReportPaper::letter, ReportOrientation::landscape), (PageSize{792, 612}));

  const Style style = makeStyle(measurer, 9.5, Weight::regular, 0.1);
  EXPECT_EQ(style.lineHeight, 12);  // ceil(9.5 × 1.22 = 11.59)
  const TextLine line = singleLine(measurer, style, "ab");
  EXPECT_DOUBLE_EQ(line.width, 9.5);
  EXPECT_DOUBLE_EQ(line.baseline, 7.6 + (12 - 9.5) / 2);
}

TEST(ReportPdfPrimitives, WrappingGivesLinesOfTheWidth) {
  const Style style = makeStyle(measurer, 10, Weight::regular, 0);
  EXPECT_TRUE(wrap(measurer, style, "", 100).empty());
  const std::vector<TextLine> lines = wrap(measurer, style, "one two three", 40);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "one two");
  EXPECT_EQ(lines[1].text, "three");
  // Below 4 points a line still holds one character.
  EXPECT_EQ(wrap(measurer, style, "abc", -5).size(), 3u);
}

TEST(ReportPdfPrimitives, EmitPutsBandThenRulesThenTexts) {
  Fixture fixture;
  Layout& layout = fixture.layout;
  const Style style = layout.style(10, Weight::regular, 0.2);
  Row row = plainRow({{layout.wrap(style, "left", 100), 40, 100, false},
                      {{layout.singleLine(style, "12.00"), layout.singleLine(style, "3")}, 200, 80, true}},
                     40, 515, 3, 2);
  row.band = 0.9;
  row.ruleAbove = Rule{0.3, 0.75};
  row.ruleBelow = Rule{0.8, 0.25};
  EXPECT_DOUBLE_EQ(row.height(), 3 + 2 + 2 * 13);
  layout.emitRow(row);

  const Page& page = layout.pages().front();
  ASSERT_EQ(page.size(), 6u);
  const auto& band = std::get<Ops::Band>(page[0]);
  EXPECT_EQ(std::tie(band.x, band.y, band.width, band.height, band.grey), std::make_tuple(40.0, 40.0, 515.0, 31.0, 0.9));
  EXPECT_EQ(std::get<Ops::Rule>(page[1]).y, 40);
  EXPECT_EQ(std::get<Ops::Text>(page[2]).text, "left");
  const auto& first = std::get<Ops::Text>(page[3]);
  const auto& second = std::get<Ops::Text>(page[4]);
  // Right-aligned lines end at the cell's right edge, one under the other.
  EXPECT_DOUBLE_EQ(first.x + 25, 280);
  EXPECT_DOUBLE_EQ(second.x + 5, 280);
  EXPECT_DOUBLE_EQ(first.y, 40 + 3 + 8 + 1.5);
  EXPECT_DOUBLE_EQ(second.y, first.y + 13);
  const auto& below = std::get<Ops::Rule>(page[5]);
  EXPECT_EQ(std::tie(below.y, below.thickness, below.grey), std::make_tuple(71.0, 0.25, 0.8));
  EXPECT_EQ(layout.y(), 71);
  EXPECT_FALSE(layout.fresh());
}

TEST(ReportPdfPrimitives, RoomChecksBreakOnlyUsedPagesAndSkipsStopAtTheLimit) {
  Fixture fixture;
  Layout& layout = fixture.layout;
  const double limit = 841.89 - 40 - 28;
  EXPECT_EQ(layout.bottomLimit(), limit);
  EXPECT_FALSE(layout.ensureRoom(5000));  // a fresh page never breaks
  EXPECT_EQ(layout.pages().size(), 1u);

  // A row taller than a page stays whole and runs past the limit.
  const Style style = layout.style(10, Weight::regular, 0);
  std::vector<TextLine> tall;
  for (int i = 0; i < 70; ++i) tall.push_back(layout.singleLine(style, "x"));
  layout.emitRow(plainRow({{tall, 40, 10, false}}, 40, 515));
  EXPECT_GT(layout.y(), limit);
  EXPECT_TRUE(layout.ensureRoom(1));
  EXPECT_EQ(layout.pages().size(), 2u);
  EXPECT_EQ(layout.y(), 40);
  EXPECT_TRUE(layout.fresh());

  layout.advance(10);
  EXPECT_EQ(layout.y(), 50);
  layout.advance(5000);
  EXPECT_EQ(layout.y(), limit);
}

TEST(ReportPdfHeader, TitleAndPeriodOnlyGiveTwoRowsAndTheSkips) {
  Fixture fixture;
  fixture.layout.header();
  const Page& page = fixture.layout.pages().front();
  EXPECT_EQ(texts(page), (std::vector<std::string>{"Work report", "Generated on Jan 1, 1970", "Mar 1, 2024 – Mar 31, 2024"}));
  // Title 20 pt (25 high), period 11 pt (14 high) after 2, then 18 and 10.
  EXPECT_DOUBLE_EQ(fixture.layout.y(), 40 + 25 + 2 + 14 + 18 + 10);
  // The generation time ends at the right margin.
  const Ops::Text* generated = findText(page, "Generated on Jan 1, 1970");
  EXPECT_DOUBLE_EQ(generated->x + measurer.width({7.5, Weight::regular}, generated->text), 595.28 - 40);
}

TEST(ReportPdfHeader, PartiesReferenceAndNote) {
  struct Case {
    const char* name;
    std::string person;
    std::optional<std::string> client;
    std::optional<std::vector<std::string>> projects;
    double clientX;
    std::vector<std::string> expected;
  };
  const double right = 40 + (515.28 - 24) / 2 + 24;
  const std::vector<Case> cases = {
      {"both sides", "Ada", "Acme", std::vector<std::string>{"Web", "App"}, right,
       {"From", "Ada", "Client", "Acme", "Projects: Web, App"}},
      {"client alone at the margin", " \n ", "Acme", std::nullopt, 40, {"Client", "Acme"}},
      {"projects only under a client", "Ada", std::nullopt, std::vector<std::string>{"Web"}, 0, {"From", "Ada"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportDocument document = blank();
    document.header.personName = c.person;
    document.header.client = c.client;
    document.header.projects = c.projects;
    Fixture fixture(document);
    fixture.layout.header();
    std::vector<std::string> found = texts(fixture.layout.pages().front());
    found.erase(found.begin(), found.begin() + 3);
    EXPECT_EQ(found, c.expected);
    if (c.client) {
      EXPECT_DOUBLE_EQ(findText(fixture.layout.pages().front(), "Client")->x, c.clientX);
    }
  }

  ReportDocument document = blank();
  document.header.reference = "  INV-7 ";
  document.header.note = "first\n\nthird\n";
  Fixture fixture(document);
  fixture.layout.header();
  const Page& page = fixture.layout.pages().front();
  std::vector<std::string> found = texts(page);
  found.erase(found.begin(), found.begin() + 3);
  EXPECT_EQ(found, (std::vector<std::string>{"Reference", "INV-7", "Note", "first", " ", "third"}));
  // The blank paragraph keeps one body line (12 high at 9.5 pt).
  EXPECT_DOUBLE_EQ(findText(page, "third")->y - findText(page, "first")->y, 24);
}

TEST(ReportPdfHeader, LongTitleWrapsBeforeTheGenerationTime) {
  ReportDocument document = blank();
  document.header.title = std::string(60, 'T');
  Fixture fixture(document);
  fixture.layout.header();
  // The generated text is 24 characters (90 pt) wide; the title column is
  // 515.28 − 90 − 24 = 401.28 pt, 40 characters at 20 pt.
  EXPECT_TRUE(pageHas(fixture.layout.pages().front(), std::string(40, 'T')));
  EXPECT_TRUE(pageHas(fixture.layout.pages().front(), std::string(20, 'T')));
}

ReportLine line(std::string description, std::vector<std::string> agents = {}) {
  ReportLine made = test::workLine(ReportLabels::Entry{std::move(description), std::nullopt, std::nullopt},
                                   "2024-03-04", 3600000, "80.00");
  if (!agents.empty()) made.who = {false, std::move(agents)};
  return made;
}

ReportSection section(std::vector<ReportColumn> columns, std::vector<ReportGroup> groups) {
  ReportSection made;
  made.columns = std::move(columns);
  made.groups = std::move(groups);
  made.total = test::totalLine(ReportLabels::Total{}, 3600000, std::nullopt);
  return made;
}

TEST(ReportPdfTable, CellTextsOfLinesAndTotals) {
  Fixture fixture;
  ReportLine plain = line("Fix");
  plain.startedAt = 1709546400000;
  plain.endedAt = 1709551800000;
  plain.tokens = 0;
  const ReportLine& total = fixture.document.sections.empty() ? test::totalLine(ReportLabels::Total{}, 0, std::nullopt)
                                                              : fixture.document.sections.front().total;
  struct Case {
    ReportColumn column;
    std::string ofLine;
    std::string ofTotal;
  };
  for (const Case& c : std::vector<Case>{{ReportColumn::date, "Mar 4, 2024", ""},
                                         {ReportColumn::timeRange, "10:00–11:30", ""},
                                         {ReportColumn::who, "Consultant", ""},
                                         {ReportColumn::tokens, "", ""},
                                         {ReportColumn::hours, "1.00", "—"},
                                         {ReportColumn::rate, "€80.00", ""},
                                         {ReportColumn::amount, "€80.00", "—"}}) {
    SCOPED_TRACE(std::string(name(c.column)));
    EXPECT_EQ(cellText(fixture.strings, fixture.document, plain, c.column), c.ofLine);
    EXPECT_EQ(cellText(fixture.strings, fixture.document, total, c.column), c.ofTotal);
  }
}

TEST(ReportPdfTable, ColumnWidthsFromContentCapsAndTitles) {
  Fixture fixture;
  const std::string longName(60, 'w');
  ReportSection roomy = section({ReportColumn::description, ReportColumn::who, ReportColumn::aiCost, ReportColumn::amount},
                                {{std::nullopt, {line("Fix", {longName})}, std::nullopt}});
  // Who is cut to the cap; "€80.00" at 8 pt is 24 wide; the whole titles
  // leave 515.28 − (120 + 57 + 24) − 30 ≥ 260, so "API value (USD)" (56.25) stays on one line.
  const Table whole = fixture.layout.table(roomy, 8, 120);
  EXPECT_EQ(whole.widths, (std::vector<double>{whole.descriptionWidth, 120, 57, 24}));
  EXPECT_DOUBLE_EQ(whole.descriptionWidth, 515.28 - (120 + 57 + 24 + 30));
  EXPECT_EQ(whole.xs, (std::vector<double>{40, 40 + whole.widths[0] + 10, 40 + whole.widths[0] + 140,
                                            40 + whole.widths[0] + 207}));
  // The long name wraps inside its cell; numbers align right.
  const Row row = fixture.layout.lineRow(roomy.groups[0].lines[0], whole, false);
  EXPECT_EQ(row.cells[1].lines.size(), 2u);
  EXPECT_FALSE(row.cells[1].alignRight);
  EXPECT_TRUE(row.cells[3].alignRight);

  // A capped model column leaves too little: the empty API value column
  // takes the widest word of its title, "(USD)" (18.75), raised to 24.
  roomy.columns.insert(roomy.columns.begin() + 2, ReportColumn::model);
  roomy.groups[0].lines[0].models = {longName};
  const Table wrapped = fixture.layout.table(roomy, 8, 120);
  EXPECT_EQ(wrapped.widths, (std::vector<double>{wrapped.descriptionWidth, 120, 120, 24, 24}));
  // Below 8 points the cap is whatever the caller passes.
  EXPECT_EQ(fixture.layout.table(roomy, 7.5, 90).widths[1], 90);
}

TEST(ReportPdfTable, DescriptionKeepsSixtyPointsEvenPastTheMargin) {
  Fixture fixture;
  ReportLine wide = line("Fix", {std::string(40, 'a')});
  wide.models = {std::string(40, 'm')};
  wide.tokens = 1234567;
  wide.apiUsd = money("1234567.89");
  wide.timeAmount = money("1234567.89");
  wide.usageAmount = money("1234567.89");
  wide.amount = money("12345678.90");
  wide.startedAt = 1709546400000;
  wide.endedAt = 1709551800000;
  const ReportSection all = section({ReportColumn::date, ReportColumn::timeRange, ReportColumn::description,
                                     ReportColumn::who, ReportColumn::model, ReportColumn::tokens, ReportColumn::aiCost,
                                     ReportColumn::hours, ReportColumn::rate, ReportColumn::timeAmount,
                                     ReportColumn::usageAmount, ReportColumn::amount},
                                    {{std::nullopt, {wide}, std::nullopt}});
  const Table table = fixture.layout.table(all, 7, 90);
  EXPECT_LT(table.descriptionWidth, 0);
  EXPECT_EQ(table.widths[2], 60);
  // Amount then ends beyond the right margin.
  EXPECT_GT(table.xs.back() + table.widths.back(), 595.28 - 40);
}

TEST(ReportPdfTable, TotalRowsShowTitleWithoutSecondaryText) {
  Fixture fixture;
  ReportLine total = test::totalLine(ReportLabels::Task{"Web", "Login"}, 0, std::nullopt);
  const ReportSection table1 = section({ReportColumn::description, ReportColumn::amount}, {});
  const Table table = fixture.layout.table(table1, 8, 120);
  const Row titled = fixture.layout.lineRow(total, table, true, "Total work");
  ASSERT_EQ(titled.cells[0].lines.size(), 1u);
  EXPECT_EQ(titled.cells[0].lines[0].text, "Total work");
  EXPECT_EQ(titled.cells[0].lines[0].font.weight, Weight::semibold);
  EXPECT_EQ(titled.cells[1].lines[0].text, "—");
  ReportLine entry = line("Fix");
  entry.label = ReportLabels::Task{"Web", "Login"};
  EXPECT_EQ(fixture.layout.lineRow(entry, table, false).cells[0].lines.size(), 2u);  // "Login", then "Web"
}

TEST(ReportPdfRun, SummaryWidthsRowsAndWarnings) {
  ReportDocument document = blank();
  document.header.client = "Acme";
  document.options.detail = ReportDetail::totals;
  document.summary = {ReportSummaryItems::You{7200000, money("160.00")},
                      ReportSummaryItems::Tokens{1200000}, ReportSummaryItems::Total{money("160.00")}};
  document.warnings = {ReportWarnings::MissingHumanRate{}};
  Fixture fixture(document);
  fixture.layout.run();
  const Page& page = fixture.layout.pages().front();
  std::vector<std::string> found = texts(page);
  found.erase(found.begin(), found.begin() + 3);
  EXPECT_EQ(found, (std::vector<std::string>{"Client", "Acme", "Summary", "Consultant", "2.00 h", "€160.00",
                                             "Tokens used", "1,200,000", "Total", "€160.00",
                                             "• Some work hours have no hourly rate, so they are not priced."}));
  // Values end at the block's right edge: max(natural, 300, 6 × 4.75 × … + 200) = 300 wide here.
  const Ops::Text* value = findText(page, "1,200,000");
  EXPECT_DOUBLE_EQ(value->x + 9 * 4.75, 40 + 300);
  const Ops::Text* hours = findText(page, "2.00 h");
  EXPECT_DOUBLE_EQ(hours->x + 6 * 4.75, 40 + 300 - std::ceil(9 * 4.75) - 16);
}

TEST(ReportPdfRun, NothingToListGivesHeaderOnlyOrTheNoEntriesLine) {
  ReportDocument totals = blank();
  totals.options.detail = ReportDetail::totals;
  Fixture onlyHeader(totals);
  onlyHeader.layout.run();
  EXPECT_EQ(texts(onlyHeader.layout.pages().front()).size(), 3u);

  ReportDocument entries = blank();
  entries.options.detail = ReportDetail::entry;
  entries.warnings = {ReportWarnings::NeedsExchangeRate{}};
  Fixture noEntries(entries);
  noEntries.layout.run();
  const std::vector<std::string> found = texts(noEntries.layout.pages().front());
  EXPECT_EQ(found.back(), "No entries in this period.");
  EXPECT_FALSE(pageHas(noEntries.layout.pages().front(), "Summary"));
}

TEST(ReportPdfRun, TableSizeFallsBackUntilTheDescriptionFits) {
  Fixture roomy(test::entriesDocument(1));
  roomy.layout.run();
  EXPECT_EQ(findText(roomy.layout.pages().front(), "Date")->font.size, 8);  // header of the 8.5 table

  ReportDocument crowded = test::entriesDocument(1);
  ReportSection& work = crowded.sections.front();
  work.columns = {ReportColumn::date, ReportColumn::description, ReportColumn::who, ReportColumn::model,
                  ReportColumn::hours, ReportColumn::amount};
  work.groups[0].lines[0].who = {false, {std::string(40, 'a')}};
  work.groups[0].lines[0].models = {std::string(40, 'm')};
  Fixture fixture(crowded);
  // The two capped columns leave the description less than min(0.3 × 515.28, 170) at 8.5 and 8.
  EXPECT_LT(fixture.layout.table(work, 8, 120).descriptionWidth, 154.584);
  EXPECT_GE(fixture.layout.table(work, 7.5, 90).descriptionWidth, 154.584);
  fixture.layout.run();
  EXPECT_EQ(findText(fixture.layout.pages().front(), "Date")->font.size, 7);
}

ReportDocument groupedDocument(int groups, int linesEach, bool subtotals) {
  ReportDocument document = test::entriesDocument(0);
  // No summary, so the tables open the page and no total is the grand total.
  document.summary.clear();
  ReportSection& work = document.sections.front();
  work.groups.clear();
  for (int g = 0; g < groups; ++g) {
    ReportGroup group;
    group.title = ReportLabels::Project{"P" + std::to_string(g)};
    for (int i = 0; i < linesEach; ++i) group.lines.push_back(line("L" + std::to_string(g) + "." + std::to_string(i)));
    if (subtotals) group.subtotal = test::totalLine(ReportLabels::Subtotal{}, 3600000, money("80.00"));
    work.groups.push_back(group);
  }
  return document;
}

TEST(ReportPdfRun, SubtotalsOnlyWithTwoGroupsAndTotalTitles) {
  Fixture one(groupedDocument(1, 2, true));
  one.document.summary = {ReportSummaryItems::Total{money("0")}};
  one.document.sections.front().total.amount = money("0.00");
  one.layout.run();
  EXPECT_FALSE(pageHas(one.layout.pages().front(), "Subtotal"));
  // One section whose total is the grand total keeps the total's own label.
  EXPECT_TRUE(pageHas(one.layout.pages().front(), "Total"));
  EXPECT_FALSE(pageHas(one.layout.pages().front(), "Total work"));

  Fixture two(groupedDocument(2, 2, true));
  two.layout.run();
  const Page& page = two.layout.pages().front();
  const std::vector<std::string> found = texts(page);
  EXPECT_EQ(std::count(found.begin(), found.end(), "Subtotal"), 2);
  // The total differs from the grand total, so it reads the section total text.
  const Ops::Text* total = findText(page, "Total work");
  ASSERT_NE(total, nullptr);
  // The total row: a band of 0.955, then a 0.75 rule of grey 0.3 along its top.
  bool banded = false;
  for (std::size_t i = 0; i + 1 < page.size(); ++i) {
    const auto* band = std::get_if<Ops::Band>(&page[i]);
    const auto* rule = std::get_if<Ops::Rule>(&page[i + 1]);
    if (band && rule && band->y < total->y && band->y + band->height > total->y) {
      EXPECT_EQ(std::tie(band->grey, rule->grey, rule->thickness, rule->y),
                std::make_tuple(0.955, 0.3, 0.75, band->y));
      banded = true;
    }
  }
  EXPECT_TRUE(banded);
}

std::size_t pageOf(const std::vector<Page>& pages, std::string_view text) {
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (pageHas(pages[p], text)) return p;
  }
  return pages.size();
}

TEST(ReportPdfRun, LongListRepeatsHeadersAndContinuedTitles) {
  const ReportDocument document = test::entriesDocument(150);
  const ReportStrings strings(document);
  const std::vector<Page> pages = layOut(document, strings, {595.28, 841.89}, measurer);
  ASSERT_GE(pages.size(), 3u);
  for (std::size_t p = 1; p < pages.size(); ++p) {
    SCOPED_TRACE(p);
    const std::vector<std::string> found = texts(pages[p]);
    ASSERT_GE(found.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(found.begin(), found.begin() + 6),
              (std::vector<std::string>{"Date", "Description", "Hours", "Rate", "Amount", "Web (continued)"}));
  }
  // Every entry appears once, in order, and nothing passes the bottom limit.
  std::vector<std::string> entries;
  for (const Page& page : pages) {
    for (const Op& op : page) {
      const auto* text = std::get_if<Ops::Text>(&op);
      if (!text) continue;
      EXPECT_LT(text->y, 841.89 - 68);
      if (text->text.rfind("Entry ", 0) == 0) entries.push_back(text->text);
    }
  }
  ASSERT_EQ(entries.size(), 150u);
  EXPECT_EQ(entries.front(), "Entry 1");
  EXPECT_EQ(entries.back(), "Entry 150");
}

// A note of growing length moves the tables down 12 points at a time, so
// every row in turn meets the bottom of the first page.
TEST(ReportPdfRun, PageBreaksKeepRowsTogether) {
  bool movedOpening = false;
  bool continued = false;
  bool totalAlone = false;
  for (int paragraphs = 1; paragraphs < 60; ++paragraphs) {
    SCOPED_TRACE(paragraphs);
    ReportDocument document = groupedDocument(2, 3, true);
    document.header.note = "n";
    for (int i = 1; i < paragraphs; ++i) document.header.note += "\nn";
    const ReportStrings strings(document);
    const std::vector<Page> pages = layOut(document, strings, {595.28, 841.89}, measurer);
    // The section title goes with the column titles, the first group title and its first line.
    const std::size_t opening = pageOf(pages, "Work");
    EXPECT_EQ(pageOf(pages, "P0"), opening);
    EXPECT_EQ(pageOf(pages, "L0.0"), opening);
    movedOpening |= opening == 1 && pageHas(pages[0], "n");
    // A group title goes with its first line; a last line with its subtotal.
    EXPECT_EQ(pageOf(pages, "P1"), pageOf(pages, "L1.0"));
    for (std::size_t p = 1; p < pages.size(); ++p) {
      const std::vector<std::string> found = texts(pages[p]);
      if (found.front() == "Work" || found.front() == "n") continue;
      ASSERT_GE(found.size(), 6u);
      EXPECT_EQ(std::vector<std::string>(found.begin(), found.begin() + 5),
                (std::vector<std::string>{"Date", "Description", "Hours", "Rate", "Amount"}));
      EXPECT_NE(found[5], "Subtotal");
      if (found[5].find("(continued)") != std::string::npos) {
        continued = true;
        // After the date, a line other than the group's first.
        ASSERT_GE(found.size(), 8u);
        EXPECT_EQ(found[7].rfind("L", 0), 0u);
        EXPECT_NE(found[7].substr(3), "0");
      }
      if (found[5] == "Total work") totalAlone = true;
    }
  }
  EXPECT_TRUE(movedOpening);
  EXPECT_TRUE(continued);
  EXPECT_TRUE(totalAlone);
}

}  // namespace
}  // namespace pendrel::ReportPdf
