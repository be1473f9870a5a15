// The Integrations page's shared card pieces.
#include "app/ui/settings/integrations_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/ui/kit/layout_clearing.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

RebuiltIntegrationCard::RebuiltIntegrationCard(const IntegrationCardState& state, QWidget* parent)
    : RebuiltIntegrationCard(state, new QWidget, parent) {}

RebuiltIntegrationCard::RebuiltIntegrationCard(const IntegrationCardState& state, QWidget* holder, QWidget* parent)
    : IntegrationCard(state, holder, parent), holder_(holder) {
  auto* column = new QVBoxLayout(holder_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
}

void RebuiltIntegrationCard::refresh(const IntegrationCardState& state,
                                     const std::function<void(QVBoxLayout*)>& build) {
  setState(state);
  dropLater(body_);
  body_ = new QWidget(holder_);
  auto* rows = new QVBoxLayout(body_);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(10);
  build(rows);
  static_cast<QVBoxLayout*>(holder_->layout())->insertWidget(0, body_);
  // At once, not when the layout would get to it: the card reads the same right after a change.
  body_->show();
}

void RebuiltIntegrationCard::addBelow(QWidget* widget) { holder_->layout()->addWidget(widget); }

QLabel* integrationNote(const QString& text, TextStyle style, QWidget* parent) {
  auto* label = new ThemedLabel(text, style, Theme::secondary, std::nullopt, parent);
  label->setWordWrap(true);
  return label;
}

QHBoxLayout* trailingButtons(std::initializer_list<QWidget*> buttons) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  for (QWidget* button : buttons) row->addWidget(button, 0, Qt::AlignVCenter);
  return row;
}

SheetButton* integrationButton(const QString& title, bool primary, QWidget* parent) {
  return new SheetButton(title, primary ? SheetButton::Kind::primary : SheetButton::Kind::secondary, parent);
}

}  // namespace pendrel
