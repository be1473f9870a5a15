// SheetModePicker: a row of cards, one per mode, of which the selected one is marked.
#pragma once

#include <QAbstractButton>
#include <QVariant>
#include <string>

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
  void setCurrent(bool current);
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
class SheetModePicker : public QWidget {
  Q_OBJECT

 public:
  SheetModePicker(QList<SheetModeOption> options, QVariant selection, QWidget* parent = nullptr);

  QVariant selection() const { return selection_; }
  void setSelection(const QVariant& value);
  QList<SheetModeCard*> cards() const { return cards_; }
  QList<QWidget*> separators() const { return separators_; }

 signals:
  void selectionChanged(const QVariant& value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QVariant selection_;
  QList<SheetModeCard*> cards_;
  QList<QVariant> values_;
  QList<QWidget*> separators_;
};

}  // namespace pendrel
