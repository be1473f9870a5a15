// DiaryEntryCard: the parts of an entry card, each only when it has something to show.
#include "app/ui/diary/diary_entry_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/diary/core/diary_page_texts.h"
#include "app/ui/diary/diary_markdown_view.h"
#include "app/ui/diary/diary_parts.h"
#include "app/ui/diary/diary_text_block.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/flow_layout.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"
#include "core/engine/base/text.h"

namespace pendrel {

namespace {

QVBoxLayout* column(QWidget* owner, int spacing, int horizontal = 0, int vertical = 0) {
  auto* layout = new QVBoxLayout(owner);
  layout->setContentsMargins(horizontal, vertical, horizontal, vertical);
  layout->setSpacing(spacing);
  return layout;
}

// A caption label with a symbol before it, both in one colour.
QWidget* symbolLabel(const char* symbol, const QString& text, ThemeColor color, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  auto* icon = new QLabel(row);
  icon->setPixmap(Symbols::pixmap(symbol, color.current(), 12, row->devicePixelRatioF()));
  layout->addWidget(icon);
  auto* label = new ThemedLabel(text, TextStyle::caption, color, QFont::DemiBold, row);
  label->setAccessibleName(text);
  layout->addWidget(label);
  layout->addStretch(1);
  return row;
}

QWidget* standup(const DiaryEntry& entry, const DiaryEntryCard::Options& options, const std::string& text,
                 QWidget* parent) {
  auto* block = new DiaryBox(10, Theme::block, 0.55, false, parent);
  auto* layout = column(block, 8, 14, 12);
  auto* header = new QHBoxLayout;
  header->addWidget(symbolLabel("mic", QString::fromStdString(DiaryPageTexts::standupLabel(text)), Theme::secondary, block));
  header->addStretch(1);
  auto* copy = new QToolButton(block);
  copy->setObjectName("diary-copy-standup");
  copy->setAccessibleName("Copy standup");
  copy->setAutoRaise(true);
  copy->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  copy->setText(options.copied ? "Copied" : "Copy");
  copy->setIcon(QIcon(Symbols::pixmap(options.copied ? "checkmark" : "document.on.document",
                                      Theme::ink(Theme::Tint::neutral).current(), 12, block->devicePixelRatioF())));
  copy->setFont(textFont(TextStyle::caption));
  QObject::connect(copy, &QToolButton::clicked, block, [entry, copyStandup = options.copy] {
    if (copyStandup) copyStandup(entry);
  });
  header->addWidget(copy);
  layout->addLayout(header);
  auto* body = new DiaryTextBlock(QString::fromStdString(text), Qt::PlainText, systemFont(14), Theme::text,
                                  diaryLineSpacing, block);
  body->setObjectName("diary-standup");
  layout->addWidget(body);
  return block;
}

QToolButton* editButton(const DiaryEntry& entry, const DiaryEntryCard::Options& options, QWidget* parent) {
  auto* edit = new QToolButton(parent);
  edit->setObjectName("diary-edit");
  edit->setAccessibleName(QString::fromStdString("Edit " + entry.project + " diary"));
  edit->setAutoRaise(true);
  edit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  edit->setText("Edit\u2026");
  const QColor ink = Theme::ink(Theme::Tint::neutral).current();
  edit->setIcon(QIcon(Symbols::pixmap("pencil", ink, 12, parent->devicePixelRatioF())));
  QPalette palette = edit->palette();
  palette.setColor(QPalette::ButtonText, ink);
  edit->setPalette(palette);
  edit->setFont(textFont(TextStyle::callout));
  QObject::connect(edit, &QToolButton::clicked, parent, [entry, open = options.edit] {
    if (open) open(entry);
  });
  return edit;
}

}  // namespace

QWidget* diarySourceRow(const std::optional<std::vector<DiarySource>>& sources, QWidget* parent) {
  if (!sources || sources->empty()) return nullptr;
  auto* row = new QWidget(parent);
  auto* flow = new FlowLayout(row, 6, 6);
  for (const auto& source : *sources) flow->addWidget(new DiarySourceChip(source, row));
  return row;
}

QWidget* diarySection(const DiarySection& section, QWidget* parent) {
  using Look = DiaryPageTexts::SectionLook;
  const Look look = DiaryPageTexts::sectionLook(section.title);
  const QString title = QString::fromStdString(section.title);
  QWidget* box;
  if (look == Look::plain) {
    box = new QWidget(parent);
    column(box, 3)->setContentsMargins(0, 2, 0, 0);
    auto* heading = new ThemedLabel(title, TextStyle::caption, Theme::secondary, QFont::DemiBold, box);
    box->layout()->addWidget(heading);
  } else {
    const Theme::Tint tint = look == Look::waiting ? Theme::Tint::amber : Theme::Tint::blue;
    box = new DiaryBox(10, Theme::fill(tint), 1.0, false, parent);
    column(box, 4, 12, 10);
    box->layout()->addWidget(
        symbolLabel(look == Look::waiting ? "hourglass" : "arrow.turn.down.right", title, Theme::ink(tint), box));
  }
  if (!section.text.empty()) box->layout()->addWidget(new DiaryMarkdownView(section.text, 14, box));
  if (QWidget* sources = diarySourceRow(section.sources, box)) box->layout()->addWidget(sources);
  return box;
}

DiaryEntryCard::DiaryEntryCard(const DiaryEntry& entry, Options options, QWidget* parent) : QWidget(parent) {
  setObjectName("diary-entry");
  if (options.maximumWidth > 0) setMaximumWidth(options.maximumWidth);
  auto* layout = column(this, 12, 16, 14);
  if (options.showProject) {
    const QString project = QString::fromStdString(entry.project);
    layout->addWidget(new Chip(project, Theme::Tint::neutral, ProjectColor::color(project), this), 0, Qt::AlignLeft);
  }
  auto* headline = new DiaryTextBlock(QString::fromStdString(entry.headline()), Qt::PlainText,
                                      systemFont(16, QFont::Bold), Theme::text, 0, this);
  headline->setObjectName("diary-headline");
  auto* head = new QHBoxLayout;
  head->setSpacing(12);
  head->addWidget(headline, 1, Qt::AlignTop);
  head->addWidget(editButton(entry, options, this), 0, Qt::AlignTop);
  layout->addLayout(head);
  if (const std::string summary = entry.summary(); !summary.empty()) layout->addWidget(new DiaryMarkdownView(summary, 14, this));
  if (const std::string text = pythonStripped(entry.standup()); !text.empty()) {
    layout->addWidget(standup(entry, options, text, this));
  }
  for (const auto& section : entry.details()) layout->addWidget(diarySection(section, this));
  if (QWidget* sources = diarySourceRow(entry.content.sources, this)) layout->addWidget(sources);
}

void DiaryEntryCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Theme::hairline.current(), 1));
  painter.drawPath(roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12));
}

}  // namespace pendrel
