// The sheet's small choice controls: segments, chips, option rows and group blocks.
#pragma once

#include <QAbstractButton>
#include <QVariant>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace pendrel {

class SheetSegment;

struct SheetChoice {
  QVariant value;
  QString title;
};

// A row of buttons that each stand for a value; those whose value equals the
// selection are checked. Pressing one sets the selection to its value, even
// when it already is that value.
class SheetChoiceRow : public QWidget {
  Q_OBJECT

 public:
  QVariant selection() const { return selection_; }
  void setSelection(const QVariant& value);

 signals:
  void selectionChanged(const QVariant& value);

 protected:
  SheetChoiceRow(QVariant selection, QWidget* parent);
  void addChoice(QAbstractButton* button, const QVariant& value);

 private:
  QVariant selection_;
  QList<QAbstractButton*> buttons_;
  QList<QVariant> values_;
};

// Equal-width segments on a soft track; selected segments sit on the focused
// field colour with a faint shadow, and every option that carries the
// selected value is drawn selected.
class SheetSegments : public SheetChoiceRow {
  Q_OBJECT

 public:
  SheetSegments(QList<SheetChoice> options, QVariant selection, QWidget* parent = nullptr);

  QList<SheetSegment*> segments() const { return segments_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<SheetSegment*> segments_;
};

// One segment: its title, semibold in the text colour when selected.
class SheetSegment : public QAbstractButton {
  Q_OBJECT

 public:
  SheetSegment(const QString& title, QWidget* parent);

  bool selected() const { return isChecked(); }
  QColor titleColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The caller's selection alone decides; a press does not flip it.
  void nextCheckState() override {}
};

// A capsule toggle 28 high. It only reports the press: the caller flips its
// own state and sets `selected` again. Selected it is white on the chrome
// colour; unselected it is outlined on the body colour or filled soft.
class SheetChip : public QAbstractButton {
  Q_OBJECT

 public:
  SheetChip(const QString& title, bool selected, bool outlined, QWidget* parent = nullptr);

  bool selected() const { return isChecked(); }
  void setSelected(bool selected);
  QSize sizeHint() const override;

  QColor fillColor() const;
  // The 1-wide border, when the chip has one.
  std::optional<QColor> borderColor() const;
  QColor titleColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& position) const override;
  void nextCheckState() override {}

 private:
  bool outlined_;
};

// The small switch of an option row; its title is for assistive technologies only.
class SheetSwitch : public QAbstractButton {
  Q_OBJECT

 public:
  SheetSwitch(const QString& title, bool on, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {32, 18}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A row with a title, an explanation that wraps as far as it needs, and a switch.
class SheetOption : public QWidget {
  Q_OBJECT

 public:
  SheetOption(const QString& title, const QString& detail, bool on, QWidget* parent = nullptr);

  SheetSwitch* toggle() const { return switch_; }
  QLabel* detailLabel() const { return detail_; }

 signals:
  void toggled(bool on);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* detail_;
  SheetSwitch* switch_;
};

// A rounded block on the field colour that stacks related rows 10 apart.
class SheetGroup : public QWidget {
  Q_OBJECT

 public:
  explicit SheetGroup(QWidget* parent = nullptr);
  void addRow(QWidget* row);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QVBoxLayout* rows_;
};

// Paints the widget's whole rectangle as a rounded box of `radius` in `fill`,
// with a 1-wide `border` lying inside its edge when one is given.
void paintSheetBox(QWidget* widget, const QColor& fill, qreal radius, std::optional<QColor> border = std::nullopt);

}  // namespace pendrel
