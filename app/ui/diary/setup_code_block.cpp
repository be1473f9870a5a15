// The code block's header, divider and lines on the block colour.
#include "app/ui/diary/setup_code_block.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/ui/kit/selectable_text.h"
#include "app/ui/kit/sheet_copy_row.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

SetupCodeBlock::SetupCodeBlock(const QString& title, const QStringList& values, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(1, 1, 1, 1);
  column->setSpacing(0);

  auto* header = new QHBoxLayout;
  header->setContentsMargins(12, 7, 12, 7);
  auto* heading = new ThemedLabel(title, TextStyle::caption, Theme::secondary, QFont::DemiBold, this);
  heading->setAccessibleName(title);
  heading->setAccessibleDescription(QStringLiteral("heading"));
  header->addWidget(heading);
  header->addStretch(1);
  if (values.size() == 1) {
    auto* copy = new CommandCopyButton(values.front(), this);
    copy->setAccessibleDescription(QStringLiteral("Copies the full text in this block"));
    buttons_ << copy;
    header->addWidget(copy);
  }
  column->addLayout(header);
  // The line between the header and the lines.
  divider_ = horizontalRule(Theme::hairline, this);
  column->addWidget(divider_);

  auto* lines = new QVBoxLayout;
  lines->setContentsMargins(12, 12, 12, 12);
  lines->setSpacing(8);
  for (int i = 0; i < values.size(); ++i) {
    auto* row = new QHBoxLayout;
    auto* text = new SelectableText(values[i], TextStyle::callout, Theme::text, std::nullopt, this);
    text->setFont(monospacedFont(textFont(TextStyle::callout).pixelSize()));
    row->addWidget(text, 1);
    if (values.size() > 1) {
      auto* copy = new CommandCopyButton(values[i], this);
      copy->setAccessibleDescription(QStringLiteral("Copies argument %1").arg(i + 1));
      buttons_ << copy;
      row->addWidget(copy, 0, Qt::AlignTop);
    }
    lines->addLayout(row);
  }
  column->addLayout(lines);
}

void SetupCodeBlock::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath outline;
  outline.addRoundedRect(box, Theme::blockRadius, Theme::blockRadius);
  painter.fillPath(outline, Theme::block.current());
  // The lines sit on the card colour below the header.
  painter.save();
  painter.setClipPath(outline);
  painter.fillRect(QRectF(0, divider_->geometry().bottom() + 1, width(), height()), Theme::card.current());
  painter.restore();
  painter.setPen(QPen(Theme::hairline.current(), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(box, Theme::blockRadius, Theme::blockRadius);
}

}  // namespace pendrel
