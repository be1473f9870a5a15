// BusyIndicator: the small turning arc the main window shows while something loads, alone or beside a label.
#pragma once

#include <QWidget>

class QTimer;

namespace pendrel {

// Turns only while it is shown.
class BusyIndicator : public QWidget {
  Q_OBJECT

 public:
  explicit BusyIndicator(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QTimer* timer_;
  int angle_ = 0;
};

// The indicator followed by `text` in the callout font, in the secondary colour; its accessible name is the text.
QWidget* busyRow(const QString& text, QWidget* parent);

}  // namespace pendrel
