// The set-up sheets' divider, heading and muted texts.
#include "app/ui/diary/setup_parts.h"

#include <QPainter>

#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

SetupDivider::SetupDivider(QWidget* parent) : QWidget(parent) {
  setFixedHeight(1);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SetupDivider::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), SheetTheme::footerLine.current()); }

QWidget* stepsHeading(QWidget* parent) {
  auto* heading = new ThemedLabel(QStringLiteral("Follow these steps"), TextStyle::body, Theme::text, std::nullopt, parent);
  heading->setFont(systemFont(13, QFont::DemiBold));
  return heading;
}

QLabel* mutedText(const QString& text, int size, QWidget* parent) {
  auto* label = new ThemedLabel(text, TextStyle::body, SheetTheme::muted, std::nullopt, parent);
  label->setFont(systemFont(size));
  label->setWordWrap(true);
  return label;
}

}  // namespace pendrel
