// SheetModePicker: a row of cards, one per mode, of which the selected one is marked.
#pragma once

#include <QAbstractButton>
#include <QVariant>
#include <string>

#include "app/ui/kit/sheet_controls.h"

namespace pendrel {

struct SheetModeOption {
  QVariant value;
  QString title;
  // One short line of explanation.
  QString detail;
  // The symbol drawn before the title.
  std::string icon;
};

// One card: the symbol and title over the detail, each on one line. The
// current card sits on the focused field colour with a border in the text colour.
class SheetModeCard : public QAbstractButton {
  Q_OBJECT

 public:
  SheetModeCard(const SheetModeOption& option, QWidget* parent);

  bool current() const { return isChecked(); }
  QColor titleColor() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void nextCheckState() override {}

 private:
  QString detail_;
  std::string icon_;
};

// Cards share the width equally, a thin separator between every two. Picking
// a card sets the selection to its value.
class SheetModePicker : public SheetChoiceRow {
  Q_OBJECT

 public:
  SheetModePicker(QList<SheetModeOption> options, QVariant selection, QWidget* parent = nullptr);

  QList<SheetModeCard*> cards() const { return cards_; }
  QList<QWidget*> separators() const { return separators_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<SheetModeCard*> cards_;
  QList<QWidget*> separators_;
};

}  // namespace pendrel
