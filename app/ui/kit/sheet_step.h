// SheetStep: one numbered step of a list of instructions, its badge joined to the next step's by a line.
#pragma once

#include <QWidget>
#include <optional>

class QLabel;

namespace pendrel {

// The step's number, or a green check mark once it is done, in a small
// rounded badge read out as "Step 2" or "Step 2, done".
class SheetStepBadge : public QWidget {
  Q_OBJECT

 public:
  SheetStepBadge(int number, bool done, QWidget* parent);

  bool done() const { return done_; }
  QString numberText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int number_;
  bool done_;
};

// The badge and, below it, a line down to the bottom of the step (clear on
// the last step); beside them the title, the detail when given, and any
// content. Every step but the last keeps 14 below its content, so stacked
// steps with no spacing join their lines badge to badge.
class SheetStep : public QWidget {
  Q_OBJECT

 public:
  SheetStep(int number, const QString& title, const std::optional<QString>& detail, bool done, bool last,
            QWidget* content = nullptr, QWidget* parent = nullptr);

  SheetStepBadge* badge() const { return badge_; }
  QLabel* detailLabel() const { return detail_; }
  // The connector's rectangle in the step's coordinates; empty on the last step.
  QRect connectorRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SheetStepBadge* badge_;
  QLabel* detail_ = nullptr;
  bool last_;
};

}  // namespace pendrel
