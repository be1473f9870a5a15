// The project sheet's colour row: "Auto", the swatches and the stored colour they do not offer.
#pragma once

#include <QAbstractButton>
#include <QColor>

namespace pendrel {

// The "Auto" capsule: accent-tinted and outlined while the automatic colour is in use.
class AutoColorButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit AutoColorButton(QWidget* parent = nullptr);
  void setActive(bool active);
  bool active() const { return active_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool active_ = false;
};

// A 20-wide colour circle padded 2, ringed in the text colour when selected.
class ColorCircle : public QAbstractButton {
  Q_OBJECT

 public:
  ColorCircle(const QColor& color, const QString& tip, QWidget* parent = nullptr);
  void setColor(const QColor& color);
  void setSelected(bool selected);
  bool selected() const { return selected_; }
  QSize sizeHint() const override { return {24, 24}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  bool selected_ = false;
};

}  // namespace pendrel
