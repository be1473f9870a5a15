// ReportPdf layout: a report document laid out into pages of positioned texts, rules and bands, measured through an interface.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/ui/reports/core/report_document.h"
#include "app/ui/reports/core/report_strings.h"

namespace pendrel::ReportPdf {

// All lengths are PDF points; y runs down from the page's top edge, x right from its left edge.

enum class Weight { regular, medium, semibold };

// One face of the report's one family at one size.
struct Font {
  double size = 0;
  Weight weight = Weight::regular;
  friend bool operator==(const Font&, const Font&) = default;
};

struct FontMetrics {
  double ascent = 0;
  double descent = 0;
};

// A piece of text on one line and its typographic width.
struct MeasuredLine {
  std::string text;
  double width = 0;
};

// Measures texts in the report's fonts; the drawing side supplies the real
// one, tests a predictable one. The digits of every face share one advance,
// so numbers need no face of their own.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual FontMetrics metrics(const Font& font) const = 0;
  virtual double width(const Font& font, std::string_view text) const = 0;
  // A non-empty text broken into lines of at most `width` where it can be:
  // at word boundaries, else anywhere, and at least one character a line.
  virtual std::vector<MeasuredLine> wrap(const Font& font, std::string_view text, double width) const = 0;
};

struct PageSize {
  double width = 0;
  double height = 0;
  friend bool operator==(const PageSize&, const PageSize&) = default;
};
// A4 595.28 × 841.89 or Letter 612 × 792, portrait; landscape swaps them.
PageSize pageSize(ReportPaper paper, ReportOrientation orientation);

// A text style: a face, a grey (0 black, 1 white) and the face's vertical metrics.
struct Style {
  Font font;
  double grey = 0;
  double ascent = 0;
  double descent = 0;
  double lineHeight = 0;
};
// lineHeight is ceil((ascent + descent) × 1.22).
Style makeStyle(const TextMeasurer& measurer, double size, Weight weight, double grey);

struct TextLine {
  std::string text;
  Font font;
  double grey = 0;
  double width = 0;
  double height = 0;
  // From the line box's top to the baseline, the spare height split evenly.
  double baseline = 0;
};
// The whole text as one line, however wide.
TextLine singleLine(const TextMeasurer& measurer, const Style& style, std::string_view text);
// No lines for an empty text; a width below 4 counts as 4.
std::vector<TextLine> wrap(const TextMeasurer& measurer, const Style& style, std::string_view text, double width);

namespace Ops {
struct Text {
  std::string text;
  Font font;
  double grey = 0;
  // The left end of the line, and its baseline.
  double x = 0;
  double y = 0;
};
struct Rule {
  double x = 0;
  double y = 0;
  double width = 0;
  double thickness = 0;
  double grey = 0;
};
struct Band {
  double x = 0;
  // The top edge.
  double y = 0;
  double width = 0;
  double height = 0;
  double grey = 0;
};
}  // namespace Ops
using Op = std::variant<Ops::Text, Ops::Rule, Ops::Band>;
using Page = std::vector<Op>;

struct Cell {
  std::vector<TextLine> lines;
  double x = 0;
  double width = 0;
  // Each line ends at x + width.
  bool alignRight = false;
};

struct Rule {
  double grey = 0;
  double thickness = 0;
};

struct Row {
  std::vector<Cell> cells;
  double x = 0;
  double width = 0;
  double padTop = 0;
  double padBottom = 0;
  std::optional<double> band;
  std::optional<Rule> ruleAbove;
  std::optional<Rule> ruleBelow;
  // The paddings and the tallest cell; rules and bands take no height.
  double height() const;
};
// A row without band or rules.
Row plainRow(std::vector<Cell> cells, double x, double width, double padTop = 0, double padBottom = 0);

// The text styles of one table at one font size.
struct TableStyles {
  Style body;
  Style numeric;
  Style secondary;
  Style header;
  Style bold;
  Style boldNumeric;
  Style group;
  // Above and below the text of header and line rows.
  double padding = 0;
};

struct Table {
  std::vector<ReportColumn> columns;
  std::vector<double> xs;
  std::vector<double> widths;
  TableStyles styles;
  // What the other columns and gaps leave of the content width; may be below 60 or negative.
  double descriptionWidth = 0;
};

// The text of a line's cell in a column other than the description.
std::string cellText(const ReportStrings& strings, const ReportDocument& document, const ReportLine& line,
                     ReportColumn column);

// The layout of one document: walks it once, from the top, into pages. Lives
// for one rendering; measures through the given measurer and draws nothing.
class Layout {
 public:
  static constexpr double margin = 40;
  static constexpr double footerSpace = 28;
  static constexpr double gap = 10;

  // One empty page, y at the margin, the page fresh. Keeps references to its arguments.
  Layout(const ReportDocument& document, const ReportStrings& strings, PageSize size, const TextMeasurer& measurer);

  const std::vector<Page>& pages() const { return pages_; }
  // The pages, moved out once the walk is done.
  std::vector<Page> takePages() { return std::move(pages_); }
  double y() const { return y_; }
  bool fresh() const { return fresh_; }
  PageSize size() const { return size_; }
  double contentWidth() const { return size_.width - 2 * margin; }
  double bottomLimit() const { return size_.height - margin - footerSpace; }

  Style style(double size, Weight weight, double grey) const { return makeStyle(measurer_, size, weight, grey); }
  std::vector<TextLine> wrap(const Style& style, std::string_view text, double width) const;
  TextLine singleLine(const Style& style, std::string_view text) const;

  void add(Op op);
  // The row's band, rule above, texts and rule below at y; y moves below the row and the page is no longer
  // fresh. (Not "emit", which Qt takes for a keyword.)
  void emitRow(const Row& row);
  // Starts a new page when the height does not fit above the bottom limit,
  // unless the page is fresh; tells whether it did.
  bool ensureRoom(double height);
  // Never below the bottom limit.
  void advance(double amount);

  // The title, period, parties, reference and note.
  void header();
  // A section's columns at one font size; `textCap` bounds the who and model widths.
  Table table(const ReportSection& section, double size, double textCap) const;
  Row lineRow(const ReportLine& line, const Table& table, bool emphasis,
              const std::optional<std::string>& title = std::nullopt) const;
  // The whole document: header, summary and warnings, sections or the no-entries line.
  void run();

 private:
  void summary();
  void section(const ReportSection& section);
  // The section's table at the largest size that leaves the description enough room.
  Table fittedTable(const ReportSection& section) const;
  Row headerRow(const Table& table) const;
  Row groupTitleRow(const Table& table, const std::string& title) const;
  // One cell of text wrapped to the content width at the margin.
  Row textRow(const Style& style, std::string_view text, double padTop, double padBottom) const;
  void place(const Row& row);

  const ReportDocument& document_;
  const ReportStrings& strings_;
  const TextMeasurer& measurer_;
  PageSize size_;
  std::vector<Page> pages_;
  double y_ = margin;
  bool fresh_ = true;
};

// The document laid out on pages of the given size.
std::vector<Page> layOut(const ReportDocument& document, const ReportStrings& strings, PageSize size,
                         const TextMeasurer& measurer);

}  // namespace pendrel::ReportPdf
