// The compact sheet's column, its button row and its rules for submitting.
#include "app/ui/kit/compact_sheet.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_dialog.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

CompactSheet::CompactSheet(const QString& title, const QString& primary, int width, QWidget* parent)
    : QDialog(parent) {
  setWindowModality(Qt::WindowModal);
  setWindowTitle(windowTitleText(title));
  setFixedWidth(width);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(22, 22, 22, 22);
  column_->setSpacing(15);

  // A title often names a project or an entry: shown as written, a long word broken anywhere.
  title_ = new ThemedLabel(title, TextStyle::title2, Theme::text, QFont::Bold, this);
  title_->setWordWrap(true);
  column_->addWidget(title_);

  buttons_ = new QHBoxLayout;
  buttons_->setSpacing(8);
  buttons_->addStretch(1);
  cancel_ = new SheetButton(QStringLiteral("Cancel"), SheetButton::Kind::secondary, this);
  primary_ = new SheetButton(primary, SheetButton::Kind::primary, this);
  buttons_->addWidget(cancel_);
  buttons_->addWidget(primary_);
  column_->addLayout(buttons_);
  connect(cancel_, &SheetButton::clicked, this, &CompactSheet::reject);
  connect(primary_, &SheetButton::clicked, this, [this] {
    if (canSubmit_ && !saveHeld_) emit submit();
  });

  applySheetPalette(this);
  connect(&AppearanceService::shared(), &AppearanceService::changed, this, [this] { applySheetPalette(this); });
}

void CompactSheet::addContent(QWidget* widget) { column_->insertWidget(column_->count() - 1, widget); }

QFormLayout* CompactSheet::addForm() {
  auto* holder = new QWidget(this);
  auto* form = new QFormLayout(holder);
  form->setContentsMargins(0, 0, 0, 0);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  addContent(holder);
  return form;
}

QLabel* CompactSheet::addText(const QString& text, bool plain) {
  auto* label = new ThemedLabel(text, TextStyle::callout, plain ? Theme::text : SheetTheme::muted, std::nullopt, this);
  label->setWordWrap(true);
  addContent(label);
  return label;
}

SheetButton* CompactSheet::addDestructive(const QString& title) {
  delete destructive_;
  destructive_ = new SheetButton(title, SheetButton::Kind::destructive, this);
  buttons_->insertWidget(0, destructive_);
  return destructive_;
}

void CompactSheet::setCanSubmit(bool canSubmit) {
  canSubmit_ = canSubmit;
  refreshButtons();
}

void CompactSheet::setSaveHeld(bool held) {
  saveHeld_ = held;
  refreshButtons();
}

void CompactSheet::setPrimaryTitle(const QString& title) { primary_->setText(title); }

void CompactSheet::refreshButtons() { primary_->setEnabled(canSubmit_ && !saveHeld_); }

void CompactSheet::keyPressEvent(QKeyEvent* event) {
  if (!takeSheetKey(event, [this] { reject(); }, primary_)) QDialog::keyPressEvent(event);
}

void CompactSheet::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), SheetTheme::body.current()); }

}  // namespace pendrel
