// The page card's three states and the toast laid over it.
#include "app/ui/main/page_card.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/kit/busy_indicator.h"

namespace pendrel {

namespace {

// A column centring what it holds in the card.
QVBoxLayout* centred(QWidget* widget, int spacing) {
  auto* column = new QVBoxLayout(widget);
  column->setSpacing(spacing);
  column->setAlignment(Qt::AlignCenter);
  return column;
}

}  // namespace

PageCard::PageCard(std::function<void()> retry, QWidget* parent) : CardSurface(parent), states_(new QStackedWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(states_);

  auto* loading = new QWidget(states_);
  centred(loading, 0)->addWidget(busyRow(QString::fromUtf8("Loading\u2026"), loading), 0, Qt::AlignCenter);
  states_->addWidget(loading);

  auto* failure = new QWidget(states_);
  auto* failureColumn = centred(failure, 12);
  failureColumn->addWidget(new ThemedLabel(QString::fromUtf8("Quillfen couldn\u2019t load the ledger."),
                                           TextStyle::headline, Theme::text, std::nullopt, failure),
                           0, Qt::AlignCenter);
  retry_ = new SheetButton("Try again", SheetButton::Kind::secondary, failure);
  failureColumn->addWidget(retry_, 0, Qt::AlignCenter);
  connect(retry_, &SheetButton::clicked, this, [retry = std::move(retry)] { retry(); });
  states_->addWidget(failure);

  pages_ = new QWidget(states_);
  auto* pagesLayout = new QVBoxLayout(pages_);
  pagesLayout->setContentsMargins(0, 0, 0, 0);
  states_->addWidget(pages_);
}

void PageCard::showLoading() {
  state_ = State::loading;
  states_->setCurrentIndex(0);
}

void PageCard::showFailure() {
  state_ = State::failure;
  states_->setCurrentIndex(1);
}

void PageCard::showContent(QWidget* content) {
  state_ = State::pages;
  // Hidden at once, deleted later: the page may be handling the click that replaced it.
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  content_ = content;
  pages_->layout()->addWidget(content);
  states_->setCurrentIndex(2);
}

void PageCard::setToast(QWidget* toast) {
  toast_ = toast;
  if (!toast) return;
  toast->setParent(this);
  toast->show();
  placeToast();
}

void PageCard::resizeEvent(QResizeEvent* event) {
  CardSurface::resizeEvent(event);
  placeToast();
}

void PageCard::placeToast() {
  if (!toast_) return;
  const QSize size = toast_->sizeHint().boundedTo(this->size());
  toast_->setGeometry((width() - size.width()) / 2, height() - size.height(), size.width(), size.height());
  toast_->raise();
}

}  // namespace pendrel
