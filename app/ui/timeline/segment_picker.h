// SegmentPicker: a row of capsule segments on the block colour, one of them selected.
#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <vector>

namespace pendrel {

// One segment: callout text in medium weight, 11 across and 22 high; the
// selected one lies on a card-coloured capsule with a faint shadow.
class SegmentButton : public QAbstractButton {
  Q_OBJECT

 public:
  SegmentButton(const QString& text, bool selected, QWidget* parent = nullptr);

  bool selected() const { return selected_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool selected_;
};

// The segments 2 apart, inset by 2, on a block-coloured capsule. `choose`
// gets the index of the segment clicked.
class SegmentPicker : public QWidget {
  Q_OBJECT

 public:
  SegmentPicker(const std::vector<QString>& labels, int selected, std::function<void(int)> choose,
                QWidget* parent = nullptr);

  const std::vector<SegmentButton*>& segments() const { return segments_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<SegmentButton*> segments_;
};

}  // namespace pendrel
