// ReportStatusStrip: the report's figures, or why there are none, its progress and its warnings, above the preview.
#pragma once

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace pendrel {

class BusyIndicator;
class ReportModel;

// Redraws itself from the model whenever what it shows changes.
class ReportStatusStrip : public QWidget {
  Q_OBJECT

 public:
  explicit ReportStatusStrip(ReportModel& report, QWidget* parent = nullptr);

  BusyIndicator* progress() const { return progress_; }

 private:
  void refresh();

  ReportModel& report_;
  // The figures, or the one text standing in for them.
  QWidget* figures_ = nullptr;
  QHBoxLayout* row_;
  BusyIndicator* progress_;
  QVBoxLayout* warnings_;
};

}  // namespace pendrel
