// ReportPdf header block: title and generation time, period, parties, reference and note.
#include <algorithm>
#include <string>

#include "app/ui/reports/core/report_pdf_layout.h"
#include "core/engine/base/joined.h"
#include "core/platform/unicode.h"

namespace pendrel::ReportPdf {

namespace {

std::string_view trimmed(std::string_view text) { return unicode::trimmed(text, unicode::isSpaceOrNewline); }

void append(std::vector<TextLine>& lines, std::vector<TextLine> more) {
  lines.insert(lines.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace

void Layout::header() {
  const ReportHeader& header = document_.header;
  const double cw = contentWidth();
  const Style title = style(20, Weight::semibold, 0.08);
  const Style period = style(11, Weight::regular, 0.38);
  const Style small = style(7.5, Weight::regular, 0.5);
  const Style caption = style(7.5, Weight::medium, 0.5);
  const Style body = style(9.5, Weight::regular, 0.1);
  const Style bodyBold = style(9.5, Weight::semibold, 0.08);

  TextLine generated = singleLine(small, strings_.generated(header.generatedAt));
  const double titleWidth = std::max(cw - generated.width - 24, cw / 2);
  place(plainRow({{wrap(title, strings_.title(header), titleWidth), margin, titleWidth, false},
             {{std::move(generated)}, margin, cw, true}},
            margin, cw));

  place(textRow(period, strings_.formatPeriod(header.start, header.end), 2, 0));
  advance(18);

  const double column = (cw - 24) / 2;
  std::vector<TextLine> left;
  const std::string_view person = trimmed(header.personName);
  const std::string_view from = trimmed(header.from);
  if (!person.empty() || !from.empty()) {
    left.push_back(singleLine(caption, strings_.from()));
    append(left, wrap(bodyBold, person, column));
    append(left, wrap(body, from, column));
  }
  std::vector<TextLine> right;
  if (header.client && !header.client->empty()) {
    right.push_back(singleLine(caption, strings_.client()));
    append(right, wrap(bodyBold, *header.client, column));
    if (header.projects && !header.projects->empty()) {
      append(right, wrap(small, std::string(strings_.projects()) + ": " + joined(*header.projects, ", "), column));
    }
  }
  if (!left.empty() || !right.empty()) {
    const double rightX = left.empty() ? margin : margin + column + 24;
    place(plainRow({{std::move(left), margin, column, false}, {std::move(right), rightX, column, false}}, margin, cw));
    advance(12);
  }

  const std::string_view reference = trimmed(header.reference);
  if (!reference.empty()) {
    std::vector<TextLine> lines{singleLine(caption, strings_.reference())};
    append(lines, wrap(body, reference, cw));
    place(plainRow({{std::move(lines), margin, cw, false}}, margin, cw));
    advance(8);
  }

  const std::string_view note = trimmed(header.note);
  if (!note.empty()) {
    const Row captionRow = plainRow({{{singleLine(caption, strings_.note())}, margin, cw, false}}, margin, cw);
    // The caption never ends a page alone.
    ensureRoom(captionRow.height() + body.lineHeight);
    emitRow(captionRow);
    std::size_t start = 0;
    while (start <= note.size()) {
      const std::size_t end = std::min(note.find('\n', start), note.size());
      const std::string_view paragraph = note.substr(start, end - start);
      // An empty paragraph keeps a line's height.
      std::vector<TextLine> lines = paragraph.empty() ? std::vector<TextLine>{singleLine(body, " ")}
                                                      : wrap(body, paragraph, cw);
      place(plainRow({{std::move(lines), margin, cw, false}}, margin, cw));
      start = end + 1;
    }
    advance(8);
  }
  advance(10);
}

}  // namespace pendrel::ReportPdf
