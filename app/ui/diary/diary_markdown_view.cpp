// DiaryMarkdownView: the blocks 8 apart, items as a marker column and their text.
#include "app/ui/diary/diary_markdown_view.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>
#include <map>

#include "app/platform/url_opener.h"
#include "app/ui/diary/core/diary_markdown.h"
#include "app/ui/diary/diary_text_block.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

DiaryTextBlock* diaryTextLabel(const std::string& html, const QFont& font, ThemeColor color, QWidget* parent) {
  auto* label = new DiaryTextBlock(QStringLiteral("<span style=\"white-space: pre-wrap\">") +
                                       QString::fromStdString(html) + QStringLiteral("</span>"),
                                   Qt::RichText, font, color, diaryLineSpacing, parent);
  QObject::connect(label, &DiaryTextBlock::linkActivated, label, [](const QString& url) {
    const std::string address = url.toStdString();
    if (UrlOpener::isWebAddress(address)) UrlOpener::open(address);
  });
  return label;
}

DiaryMarkdownView::DiaryMarkdownView(const std::string& text, int size, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  const QFont font = systemFont(size);
  for (const auto& block : DiaryMarkdown::blocks(text)) {
    DiaryTextBlock* body = diaryTextLabel(DiaryMarkdown::inlineHTML(block.text, UrlOpener::isWebAddress), font, Theme::text, this);
    if (block.kind == DiaryMarkdown::Block::Kind::paragraph) {
      column->addWidget(body);
      continue;
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* marker = new ThemedLabel(QString::fromStdString(block.marker), TextStyle::body, Theme::secondary,
                                   std::nullopt, this);
    marker->setFont(withTabularDigits(font));
    marker->setMinimumWidth(10);
    marker->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    row->addWidget(marker, 0, Qt::AlignTop);
    row->addWidget(body, 1);
    column->addLayout(row);
  }
}

int DiaryMarkdownView::measure(int size) {
  // Asked at each reload; a font no widget holds is looked up anew each time.
  static std::map<int, int> widths;
  const auto known = widths.find(size);
  if (known != widths.end()) return known->second;
  const int width = static_cast<int>(std::round(QFontMetricsF(systemFont(size)).horizontalAdvance(QLatin1Char('0')) * 65));
  widths.emplace(size, width);
  return width;
}

}  // namespace pendrel
