// DashboardToolbar: the main window's toolbar: sidebar and history, search, tracking, refresh, export and Today.
#pragma once

#include <QWidget>

namespace pendrel {

class BusyIndicator;
class CircleButton;
class Dashboard;
class SearchPill;
class TrackingPill;

// Follows the window and its model: Back and Forward are disabled on an
// empty stack, Refresh and Export while an operation is busy (Refresh then
// turns into an indicator whose help is the busy text), Export also without
// a snapshot, and the Today toggle stands only beside the Overview.
class DashboardToolbar : public QWidget {
  Q_OBJECT

 public:
  explicit DashboardToolbar(Dashboard& dashboard, QWidget* parent = nullptr);

  CircleButton* sidebarToggle() const { return sidebarToggle_; }
  CircleButton* backButton() const { return back_; }
  CircleButton* forwardButton() const { return forward_; }
  SearchPill* searchPill() const { return search_; }
  TrackingPill* trackingPill() const { return tracking_; }
  CircleButton* refreshButton() const { return refresh_; }
  BusyIndicator* refreshIndicator() const { return refreshBusy_; }
  CircleButton* exportButton() const { return export_; }
  CircleButton* todayToggle() const { return today_; }

  // Brings every button up to the window's and the model's state.
  void follow();

 private:
  Dashboard& dashboard_;
  CircleButton* sidebarToggle_;
  CircleButton* back_;
  CircleButton* forward_;
  SearchPill* search_;
  TrackingPill* tracking_;
  CircleButton* refresh_;
  BusyIndicator* refreshBusy_;
  CircleButton* export_;
  CircleButton* today_;
};

}  // namespace pendrel
