// ProviderDisclosure: the arrow, the clickable label and the content shown while open.
#include "app/ui/menubar/provider_disclosure.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace pendrel {

ProviderDisclosure::ProviderDisclosure(QWidget* label, Content content, bool open, QWidget* parent)
    : QWidget(parent), toggle_(new QToolButton(this)), label_(label), make_(std::move(content)),
      column_(new QVBoxLayout(this)) {
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  auto* header = new QHBoxLayout;
  header->setSpacing(6);
  toggle_->setObjectName("disclosure-toggle");
  toggle_->setCheckable(true);
  toggle_->setAutoRaise(true);
  toggle_->setFixedSize(16, 16);
  toggle_->setArrowType(Qt::RightArrow);
  header->addWidget(toggle_, 0, Qt::AlignTop);
  header->addWidget(label_, 1);
  column_->addLayout(header);
  label_->installEventFilter(this);
  label_->setCursor(Qt::PointingHandCursor);
  toggle_->setAccessibleName(label_->accessibleName());
  connect(toggle_, &QToolButton::toggled, this, [this](bool shown) {
    toggle_->setArrowType(shown ? Qt::DownArrow : Qt::RightArrow);
    if (shown && !content_) {
      content_ = make_();
      column_->addWidget(content_);
    }
    if (content_) content_->setVisible(shown);
    emit openChanged(shown);
  });
  toggle_->setChecked(open);
}

bool ProviderDisclosure::isOpen() const { return toggle_->isChecked(); }

void ProviderDisclosure::setOpen(bool open) { toggle_->setChecked(open); }

bool ProviderDisclosure::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::MouseButtonPress;
  if (watched == label_ && (press || event->type() == QEvent::MouseButtonRelease) &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // Taking the press makes the label receive the release, wherever in it the click began.
    if (!press) toggle_->toggle();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace pendrel
