// Layout and painting of the card kit.
#include "app/ui/settings/settings_cards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_step.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

namespace {

constexpr int badgeSymbol = 11;

QString text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

SettingsCard::SettingsCard(QWidget* parent) : QWidget(parent) {}

void SettingsCard::paintEvent(QPaintEvent*) {
  paintSheetBox(this, SheetTheme::body.current(), 12, SheetTheme::border.current());
}

SettingsIcon::SettingsIcon(std::string name, QWidget* parent) : QWidget(parent), name_(std::move(name)) {
  setFixedSize(32, 32);
  setAccessibleName(QString());
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SettingsIcon::paintEvent(QPaintEvent*) {
  paintSheetBox(this, SheetTheme::field.current(), 8, SheetTheme::border.current());
  constexpr int side = 14;
  QPainter(this).drawPixmap(QPointF((width() - side) / 2.0, (height() - side) / 2.0),
                            Symbols::pixmap(name_, SheetTheme::label.current(), side, devicePixelRatioF()));
}

IntegrationBadgeView::IntegrationBadgeView(QWidget* parent) : QWidget(parent) {
  setFont(textFont(TextStyle::caption, QFont::DemiBold));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IntegrationBadgeView::setBadge(const IntegrationBadge& badge, const std::string& title) {
  badge_ = badge;
  setToolTip(plainToolTip(text(badge.tooltip)));
  setAccessibleName(text(badge.accessibleName(title)));
  updateGeometry();
  update();
}

QColor IntegrationBadgeView::textColor() const {
  return badge_.tone == IntegrationBadge::Tone::notConnected ? SheetTheme::label.current() : QColor(Qt::white);
}

QColor IntegrationBadgeView::fillColor() const {
  switch (badge_.tone) {
    case IntegrationBadge::Tone::notConnected:
      return SheetTheme::soft.current();
    case IntegrationBadge::Tone::attention:
      return PlatformColors::orange.current();
    case IntegrationBadge::Tone::active:
      return PlatformColors::green.current();
  }
  return {};
}

QSize IntegrationBadgeView::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  return {8 + badgeSymbol + 4 + metrics.horizontalAdvance(text(badge_.text)) + 8, metrics.height() + 2 * 3};
}

void IntegrationBadgeView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintCapsule(painter, QRectF(rect()), fillColor());
  const QColor color = textColor();
  painter.drawPixmap(QPointF(8, (height() - badgeSymbol) / 2.0),
                     Symbols::pixmap(badge_.symbol, color, badgeSymbol, devicePixelRatioF()));
  painter.setPen(color);
  painter.drawText(rect().adjusted(8 + badgeSymbol + 4, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   text(badge_.text));
}

IntegrationCard::IntegrationCard(const IntegrationCardState& state, QWidget* content, QWidget* parent)
    : SettingsCard(parent) {
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(14, 14, 14, 14);
  rows->setSpacing(12);

  auto* header = new QHBoxLayout;
  header->setSpacing(12);
  icon_ = new SettingsIcon(state.icon, this);
  header->addWidget(icon_, 0, Qt::AlignVCenter);
  auto* names = new QVBoxLayout;
  names->setSpacing(2);
  title_ = new QLabel(this);
  title_->setTextFormat(Qt::PlainText);
  title_->setFont(systemFont(13, QFont::DemiBold));
  names->addWidget(title_);
  // One line however long: what does not fit is cut off.
  account_ = new ThemedLabel(QString(), TextStyle::body, SheetTheme::muted, std::nullopt, this);
  account_->setFont(systemFont(12));
  account_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  names->addWidget(account_);
  header->addLayout(names, 1);
  badge_ = new IntegrationBadgeView(this);
  header->addWidget(badge_, 0, Qt::AlignVCenter);
  rows->addLayout(header);

  purpose_ = new ThemedLabel(QString(), TextStyle::body, SheetTheme::muted, std::nullopt, this);
  purpose_->setFont(systemFont(12));
  purpose_->setWordWrap(true);
  rows->addWidget(purpose_);
  if (content) rows->addWidget(content);
  setState(state);
}

void IntegrationCard::setState(const IntegrationCardState& state) {
  title_->setText(text(state.title));
  account_->setText(text(state.account.value_or("Not connected")));
  purpose_->setText(text(state.purpose));
  badge_->setBadge(IntegrationBadge::of(state.connected, state.problem), state.title);
}

IntegrationStep::IntegrationStep(long long number, const QString& text, bool done, QWidget* action, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  marker_ = new SheetStepBadge(static_cast<int>(number), done, this);
  marker_->setFont(withTabularDigits(marker_->font()));
  marker_->setAccessibleName(QString());
  row->addWidget(marker_, 0, Qt::AlignVCenter);
  text_ = new QLabel(text, this);
  text_->setTextFormat(Qt::PlainText);
  text_->setFont(systemFont(13));
  text_->setWordWrap(true);
  row->addWidget(text_, 1);
  if (action) row->addWidget(action, 0, Qt::AlignVCenter);
}

}  // namespace pendrel
