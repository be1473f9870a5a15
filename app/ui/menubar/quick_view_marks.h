// The painted marks of the tray panel: status and project dots, the glance bar and the share bar under a row.
#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/ui/menubar/core/quick_view_times.h"

namespace pendrel {

// The project colour of a time, orange for the unassigned one.
QColor timeColor(const QuickView::ProjectTime& time);

// Today's time split by project: one capsule per entry, 2 apart, 6 high.
class GlanceBar : public QWidget {
 public:
  GlanceBar(std::vector<QuickView::ProjectTime> times, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<QuickView::ProjectTime> times_;
};

// A row whose share of the day is a 2-point bar at its bottom, in its colour at 35 %.
class ShareRow : public QWidget {
 public:
  ShareRow(QColor color, double share, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  double share_;
};

}  // namespace pendrel
