// The welcome screen's heading, rows, fields and status labels.
#include "app/ui/settings/welcome_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

namespace {

ThemedLabel* wrapping(ThemedLabel* label) {
  label->setWordWrap(true);
  return label;
}

QVBoxLayout* column(QWidget* owner, int spacing) {
  auto* layout = new QVBoxLayout(owner);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return layout;
}

}  // namespace

namespace WelcomeParts {

QWidget* heading(const QString& title, const QString& detail, QWidget* parent) {
  auto* block = new QWidget(parent);
  QVBoxLayout* layout = column(block, 7);
  auto* titleLabel = new ThemedLabel(title, TextStyle::body, Theme::text, std::nullopt, block);
  titleLabel->setFont(systemFont(30, QFont::DemiBold));
  titleLabel->setAccessibleName(title);
  titleLabel->setAccessibleDescription(QStringLiteral("heading"));
  layout->addWidget(titleLabel);
  layout->addWidget(wrapping(new ThemedLabel(detail, TextStyle::callout, Theme::secondary, std::nullopt, block)));
  return block;
}

QWidget* status(const QString& text, QWidget* parent) {
  auto* view = new QWidget(parent);
  auto* row = new QHBoxLayout(view);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  const ThemeColor ink = Theme::ink(Theme::Tint::green);
  const int side = textFont(TextStyle::caption).pixelSize();
  auto* symbol = new QLabel(view);
  symbol->setPixmap(Symbols::pixmap("checkmark.circle.fill", ink.current(), side, view->devicePixelRatioF()));
  row->addWidget(symbol);
  auto* label = new ThemedLabel(text, TextStyle::caption, ink, std::nullopt, view);
  label->setObjectName(QStringLiteral("status"));
  row->addWidget(label);
  view->setAccessibleName(text);
  return view;
}

QLabel* caption(const QString& text, QWidget* parent) {
  return new ThemedLabel(text, TextStyle::caption, Theme::secondary, std::nullopt, parent);
}

}  // namespace WelcomeParts

WelcomeRow::WelcomeRow(const QString& title, const QString& detail, const std::string& icon, QWidget* parent)
    : QWidget(parent) {
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(12);
  auto* symbol = new QLabel(this);
  symbol->setFixedWidth(29);
  symbol->setAlignment(Qt::AlignCenter);
  symbol->setPixmap(Symbols::pixmap(icon, Theme::accent.current(), 20, devicePixelRatioF()));
  symbol->setAccessibleName(QString());
  symbol->setProperty("symbol", QString::fromStdString(icon));
  row_->addWidget(symbol);
  auto* texts = new QWidget(this);
  QVBoxLayout* lines = column(texts, 3);
  title_ = new ThemedLabel(title, TextStyle::callout, Theme::text, QFont::DemiBold, texts);
  detail_ = wrapping(new ThemedLabel(detail, TextStyle::callout, Theme::secondary, std::nullopt, texts));
  lines->addWidget(title_);
  lines->addWidget(detail_);
  row_->addWidget(texts, 1);
  row_->addSpacing(10);
}

void WelcomeRow::setDetail(const QString& detail) {
  if (detail_->text() != detail) detail_->setText(detail);
}

void WelcomeRow::setTrailing(QWidget* view) {
  // Later, since the view replaced may be the button whose press led here.
  if (trailing_) {
    trailing_->hide();
    trailing_->deleteLater();
  }
  trailing_ = view;
  if (view) row_->addWidget(view, 0, Qt::AlignVCenter);
}

WelcomeField::WelcomeField(const QString& label, const QString& prompt, QWidget* parent) : QWidget(parent) {
  QVBoxLayout* layout = column(this, 4);
  layout->addWidget(new ThemedLabel(label, TextStyle::callout, Theme::text, QFont::DemiBold, this));
  field_ = new SheetTextField(prompt, QString(), {}, this);
  field_->lineEdit()->setAccessibleName(label);
  layout->addWidget(field_);
}

QLineEdit* WelcomeField::lineEdit() const { return field_->lineEdit(); }

}  // namespace pendrel
