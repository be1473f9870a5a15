// Layout and painting of the sheet header.
#include "app/ui/kit/sheet_header.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/ui/kit/buttons.h"
#include "app/ui/kit/display_text.h"
#include "app/ui/kit/flow_layout.h"
#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/text_styles.h"

namespace pendrel {

namespace {

// The header's colours are all fixed ones, so the band looks the same in both appearances.
constexpr bool dark = true;

QPalette textPalette(QPalette palette, const QColor& color) {
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::Text, color);
  return palette;
}

class Dot : public QWidget {
 public:
  Dot(const QColor& color, QWidget* parent) : QWidget(parent), color_(color) { setFixedSize(11, 11); }

  void setColor(const QColor& color) {
    color_ = color;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    painter.drawEllipse(QRectF(rect()));
  }

 private:
  QColor color_;
};

// A header chip: one line of caption text on a rounded dark-grey tag. A
// long name ends in "…", with the whole as the chip's tooltip.
class HeaderChip : public QWidget {
 public:
  HeaderChip(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    setFont(textFont(TextStyle::caption, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (fontMetrics().horizontalAdvance(oneLine(text_)) > widestPillText(fontMetrics())) {
      setToolTip(plainToolTip(text_));
    }
  }
  QSize sizeHint() const override {
    return {std::min(fontMetrics().horizontalAdvance(oneLine(text_)), widestPillText(fontMetrics())) + 16,
            fontMetrics().height() + 6};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SheetTheme::headerChip.resolve(dark));
    painter.drawPath(roundedRect(QRectF(rect()), 6));
    painter.setPen(SheetTheme::headerChipText.resolve(dark));
    const QRect room = rect().adjusted(8, 3, -8, -3);
    painter.drawText(room, Qt::AlignCenter | Qt::TextSingleLine, elidedLine(fontMetrics(), text_, room.width()));
  }

 private:
  QString text_;
};

// Assistive technologies read the title as the sheet's heading.
class HeadingAccessible : public QAccessibleWidget {
 public:
  explicit HeadingAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Heading) {}
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return static_cast<ElidedLabel*>(widget())->fullText();
    return QAccessibleWidget::text(kind);
  }
};

const char* const headingProperty = "sheetHeading";

QAccessibleInterface* headingFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("pendrel::ElidedLabel") || !object->property(headingProperty).toBool()) return nullptr;
  return new HeadingAccessible(static_cast<QWidget*>(object));
}

}  // namespace

SheetHeader::SheetHeader(const SheetHeading& heading, std::function<void()> close, int topInset, QWidget* parent)
    : QWidget(parent) {
  static const bool factory = (QAccessible::installFactory(headingFactory), true);
  (void)factory;
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* stack = new QVBoxLayout(this);
  stack->setSpacing(8);
  stack->setContentsMargins(24, topInset + 20, 24, 20);

  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(10);
  if (heading.dot) {
    dot_ = new Dot(*heading.dot, this);
    titleRow->addWidget(dot_);
  }
  title_ = new ElidedLabel(heading.title, Qt::ElideMiddle, 1, this);
  title_->setProperty(headingProperty, true);
  title_->setFont(systemFont(22, QFont::Bold));
  title_->setPalette(textPalette(title_->palette(), Qt::white));
  titleRow->addWidget(title_, 1);
  titleRow->addSpacing(12);
  if (close) {
    close_ = new CircleButton("xmark", tr("Close"), true, this);
    connect(close_, &CircleButton::clicked, this, std::move(close));
    titleRow->addWidget(close_);
  }
  stack->addLayout(titleRow);

  if (!heading.chips.isEmpty()) {
    chips_ = new QWidget(this);
    // Many chips wrap onto further lines rather than widening the sheet.
    auto* row = new FlowLayout(chips_, 6, 6);
    row->setContentsMargins(0, 0, 0, 0);
    for (const QString& chip : heading.chips) row->addWidget(new HeaderChip(chip, chips_));
    stack->addWidget(chips_);
  }

  if (heading.subtitle) {
    subtitle_ = new ElidedLabel(*heading.subtitle, Qt::ElideMiddle, 2, this);
    subtitle_->setFont(heading.monoSubtitle ? monospacedFont(11) : textFont(TextStyle::callout));
    subtitle_->setPalette(textPalette(subtitle_->palette(), SheetTheme::headerMuted.resolve(dark)));
    subtitle_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stack->addWidget(subtitle_);
  }
}

void SheetHeader::setTitle(const QString& title) { title_->setFullText(title); }

void SheetHeader::setDotColor(const QColor& color) {
  if (dot_) static_cast<Dot*>(dot_)->setColor(color);
}

void SheetHeader::setCloseDisabled(bool disabled) {
  if (close_) close_->setDisabled(disabled);
}

void SheetHeader::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), SheetTheme::header.resolve(dark)); }

}  // namespace pendrel
