// BusyPill: the model's running action, in a small capsule over the bottom of the settings page.
#pragma once

#include <QWidget>

class QLabel;

namespace pendrel {

class BusyPill : public QWidget {
  Q_OBJECT

 public:
  explicit BusyPill(QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* text_;
};

}  // namespace pendrel
