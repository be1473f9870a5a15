// The inline failure line of sheets and panels.
#include "app/ui/kit/sheet_message.h"

#include <QHBoxLayout>
#include <QLabel>

#include "app/ui/kit/selectable_text.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

namespace {

constexpr int symbolSide = 14;

}  // namespace

SheetMessage::SheetMessage(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  symbol_ = new QLabel(this);
  symbol_->setFixedSize(symbolSide, symbolSide);
  text_ = new SelectableText(QString(), TextStyle::callout, Theme::recording, std::nullopt, this);
  row->addWidget(symbol_, 0, Qt::AlignTop);
  row->addWidget(text_, 1);
  restyle();
  hide();
}

void SheetMessage::setMessage(const std::optional<QString>& message) {
  text_->setText(message.value_or(QString()));
  setVisible(message.has_value());
}

QString SheetMessage::message() const { return text_->text(); }

void SheetMessage::showEvent(QShowEvent* event) {
  // Drawn again for the screen it is shown on.
  restyle();
  QWidget::showEvent(event);
}

void SheetMessage::restyle() {
  const QColor red = Theme::recording.current();
  symbol_->setPixmap(Symbols::pixmap("exclamationmark.circle", red, symbolSide, devicePixelRatioF()));
}

}  // namespace pendrel
