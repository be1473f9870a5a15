// The failure line of the rule sheets and panels.
#include "app/ui/rules/message_line.h"

#include <QHBoxLayout>
#include <QLabel>

#include "app/ui/kit/symbols.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

MessageLine::MessageLine(QWidget* parent) : QWidget(parent) {
  setObjectName("message-line");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  auto* symbol = new QLabel(this);
  symbol->setPixmap(Symbols::pixmap("exclamationmark.circle", Theme::recording.current(), 14, devicePixelRatioF()));
  row->addWidget(symbol, 0, Qt::AlignTop);
  text_ = new ThemedLabel(QString(), TextStyle::callout, Theme::recording, std::nullopt, this);
  text_->setWordWrap(true);
  text_->setTextFormat(Qt::PlainText);
  row->addWidget(text_, 1);
  hide();
}

void MessageLine::setMessage(const std::optional<QString>& message) {
  text_->setText(message.value_or(QString()));
  setVisible(message.has_value());
}

QString MessageLine::message() const { return isHidden() ? QString() : text_->text(); }

}  // namespace pendrel
