// The sheet frame's layout, its body height cap and the rules for closing and submitting.
#include "app/ui/kit/sheet_frame.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/core/sheet_rules.h"
#include "app/ui/kit/screen_placement.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_dialog.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/shown_text.h"

namespace pendrel {

namespace {

// The footer row with its line along the top.
class Footer : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(QRect(0, 0, width(), 1), SheetTheme::footerLine.current());
  }
};

}  // namespace

SheetFrame::SheetFrame(const SheetHeading& heading, const QString& primary, QWidget* parent, int width,
                       const QString& cancelTitle)
    : QDialog(parent) {
  setWindowModality(Qt::WindowModal);
  setWindowTitle(windowTitleText(heading.title));
  setFixedWidth(width);

  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);

  header_ = new SheetHeader(heading, [this] { reject(); }, 0, this);
  stack->addWidget(header_);

  body_ = new QScrollArea(this);
  body_->setFrameShape(QFrame::NoFrame);
  body_->setWidgetResizable(true);
  body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  content_ = new QWidget;
  rows_ = new QVBoxLayout(content_);
  rows_->setContentsMargins(24, 22, 24, 22);
  rows_->setSpacing(16);
  rows_->setAlignment(Qt::AlignTop);
  body_->setWidget(content_);
  // The sheet paints the body colour behind everything; the scroll area must not cover it.
  content_->setAutoFillBackground(false);
  body_->viewport()->setAutoFillBackground(false);
  content_->installEventFilter(this);
  body_->setFixedHeight(0);
  stack->addWidget(body_);

  auto* footer = new Footer(this);
  footerRow_ = new QHBoxLayout(footer);
  footerRow_->setContentsMargins(24, 14, 24, 14);
  footerRow_->setSpacing(8);
  footerRow_->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding));
  cancel_ = new SheetButton(cancelTitle, SheetButton::Kind::secondary, footer);
  primary_ = new SheetButton(primary, SheetButton::Kind::primary, footer);
  footerRow_->addWidget(cancel_);
  footerRow_->addWidget(primary_);
  stack->addWidget(footer);
  connect(cancel_, &SheetButton::clicked, this, &SheetFrame::reject);
  connect(primary_, &SheetButton::clicked, this, [this] {
    if (submittable()) emit submit();
  });

  applyPalette();
  connect(&AppearanceService::shared(), &AppearanceService::changed, this, &SheetFrame::applyPalette);
}

void SheetFrame::setHeading(const SheetHeading& heading) {
  auto* header = new SheetHeader(heading, [this] { reject(); }, 0, this);
  delete layout()->replaceWidget(header_, header);
  delete header_;
  header_ = header;
  setWindowTitle(windowTitleText(heading.title));
  refreshButtons();
}

void SheetFrame::addContent(QWidget* widget) { rows_->addWidget(widget); }

void SheetFrame::setLeading(QWidget* widget) {
  if (QLayoutItem* old = footerRow_->itemAt(0); old && old->widget()) delete old->widget();
  footerRow_->insertWidget(0, widget);
}

void SheetFrame::setCanSubmit(bool canSubmit) {
  canSubmit_ = canSubmit;
  refreshButtons();
}

void SheetFrame::setBusy(bool busy) {
  busy_ = busy;
  refreshButtons();
}

void SheetFrame::setSaveHeld(bool held) {
  saveHeld_ = held;
  refreshButtons();
}

bool SheetFrame::submittable() const { return canSubmit_ && !busy_ && !saveHeld_; }

void SheetFrame::refreshButtons() {
  primary_->setEnabled(submittable());
  cancel_->setEnabled(!busy_);
  header_->setCloseDisabled(busy_);
}

void SheetFrame::reject() {
  if (busy_) return;
  QDialog::reject();
}

void SheetFrame::keyPressEvent(QKeyEvent* event) {
  if (!takeSheetKey(event, [this] { reject(); }, primary_)) QDialog::keyPressEvent(event);
}

void SheetFrame::closeEvent(QCloseEvent* event) {
  if (busy_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void SheetFrame::setVisible(bool visible) {
  // Measured before the dialog places itself over its parent, so that it is centred at its real height.
  if (visible) {
    if (QWidget* host = hostWindow()) host->installEventFilter(this);
    fitBody();
  }
  QDialog::setVisible(visible);
}

bool SheetFrame::eventFilter(QObject* watched, QEvent* event) {
  const bool contentChanged = watched == content_ && event->type() == QEvent::LayoutRequest;
  const bool hostResized = watched != content_ && event->type() == QEvent::Resize;
  if (contentChanged || hostResized) fitBody();
  return QDialog::eventFilter(watched, event);
}

QWidget* SheetFrame::hostWindow() const {
  QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
  // A sheet shown as the content of another dialog stands over that dialog's own window.
  while (host && host != this && qobject_cast<QDialog*>(host) && host->parentWidget()) {
    host = host->parentWidget()->window();
  }
  return host;
}

std::optional<double> SheetFrame::hostHeight() const {
  QWidget* host = hostWindow();
  if (!host) return std::nullopt;
  return host->frameGeometry().height();
}

std::optional<double> SheetFrame::screenHeight() const {
  const QWidget* host = hostWindow();
  const QScreen* screen = host ? host->screen() : QGuiApplication::primaryScreen();
  if (!screen) return std::nullopt;
  return screen->availableGeometry().height();
}

void SheetFrame::fitBody() {
  const int width = this->width();
  QLayout* rows = content_->layout();
  rows->activate();
  contentHeight_ = rows->hasHeightForWidth() ? rows->totalHeightForWidth(width) : rows->totalSizeHint().height();
  body_->setFixedHeight(int(SheetRules::bodyHeight(contentHeight_, hostHeight(), screenHeight())));
  QLayout* stack = layout();
  stack->activate();
  setFixedHeight(stack->hasHeightForWidth() ? stack->totalHeightForWidth(width) : stack->totalSizeHint().height());
}

void SheetFrame::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Shown as a window of its own, a sheet that grows stays inside the screen; inside another dialog, that one does.
  if (isWindow()) keepOnScreen(this);
}

void SheetFrame::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), SheetTheme::body.current()); }

void SheetFrame::applyPalette() { applySheetPalette(this); }

}  // namespace pendrel
