// DiaryRetroCard: the entry card's frame, sections and source chips around a retrospective's texts.
#include "app/ui/diary/diary_retro_card.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/diary/core/diary_retro_list.h"
#include "app/ui/diary/diary_entry_card.h"
#include "app/ui/diary/diary_markdown_view.h"
#include "app/ui/diary/diary_text_block.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

namespace {

// A borderless button with a symbol before its title, in the neutral ink.
QToolButton* inkButton(const char* symbol, const QString& title, const char* name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setText(title);
  const QColor ink = Theme::ink(Theme::Tint::neutral).current();
  button->setIcon(QIcon(Symbols::pixmap(symbol, ink, 12, parent->devicePixelRatioF())));
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, ink);
  button->setPalette(palette);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

DiaryRetroCard::DiaryRetroCard(const DiaryRetro& retro, Options options, QWidget* parent)
    : DiaryBox(12, std::nullopt, 0, true, parent) {
  setObjectName("diary-retro");
  if (options.maximumWidth > 0) setMaximumWidth(options.maximumWidth);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 14);
  layout->setSpacing(12);
  if (options.showProject && retro.project) {
    const QString project = QString::fromStdString(*retro.project);
    auto* chip = new Chip(project, Theme::Tint::neutral, ProjectColor::color(project), this);
    chip->setObjectName("diary-retro-project");
    layout->addWidget(chip, 0, Qt::AlignLeft);
  }

  auto* top = new QHBoxLayout;
  top->setSpacing(12);
  // Laid out once per width, like the entry cards' texts.
  auto* headline = new DiaryTextBlock(QString::fromStdString(retro.headline()), Qt::PlainText,
                                      systemFont(16, QFont::Bold), Theme::text, 0, this);
  headline->setObjectName("diary-retro-headline");
  top->addWidget(headline, 1, Qt::AlignTop);
  rewrite_ = inkButton("arrow.clockwise", "Rewrite", "diary-retro-rewrite", this);
  rewrite_->setToolTip("Ask your agent to write this retrospective again");
  connect(rewrite_, &QAbstractButton::clicked, this, [retro, rewrite = options.rewrite] {
    if (rewrite) rewrite(retro);
  });
  top->addWidget(rewrite_, 0, Qt::AlignTop);
  edit_ = inkButton("pencil", "Edit\u2026", "diary-retro-edit", this);
  edit_->setAccessibleName(QString::fromStdString("Edit the " + retro.period.label() + " retrospective"));
  connect(edit_, &QAbstractButton::clicked, this, [retro, edit = options.edit] {
    if (edit) edit(retro);
  });
  top->addWidget(edit_, 0, Qt::AlignTop);
  layout->addLayout(top);

  if (options.stats) {
    auto* stats = new ThemedLabel(QString::fromStdString(DiaryRetroList::statsLine(*options.stats)),
                                  TextStyle::caption, Theme::secondary, std::nullopt, this);
    stats->setObjectName("diary-retro-stats");
    stats->setFont(withTabularDigits(textFont(TextStyle::caption)));
    layout->addWidget(stats);
  }
  if (const std::string summary = retro.summary(); !summary.empty()) {
    layout->addWidget(new DiaryMarkdownView(summary, 14, this));
  }
  for (const auto& section : retro.details()) layout->addWidget(diarySection(section, this));
  if (QWidget* sources = diarySourceRow(retro.content.sources, this)) layout->addWidget(sources);
}

}  // namespace pendrel
