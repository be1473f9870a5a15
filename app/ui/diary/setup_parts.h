// The pieces both set-up sheets lay their steps out with.
#pragma once

#include <QWidget>

class QLabel;

namespace pendrel {

// A 1-high line in the sheets' footer-line colour.
class SetupDivider : public QWidget {
  Q_OBJECT

 public:
  explicit SetupDivider(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// "Follow these steps", 13 semibold.
QWidget* stepsHeading(QWidget* parent = nullptr);
// A wrapping text in the sheets' muted colour at `size`.
QLabel* mutedText(const QString& text, int size, QWidget* parent = nullptr);

}  // namespace pendrel
