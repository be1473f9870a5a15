// ReportPage: the Reports page below its header: the options column beside the live preview.
#pragma once

#include <QWidget>

#include "app/model/core/snapshot.h"

namespace pendrel {

class ReportModel;
class ReportPreviewPane;

// A ledger without clients, and without projects that name one, shows only
// the notice that says so. Each time the page comes on screen it hands the
// model its snapshot and revision; the model decides whether to fetch.
class ReportPage : public QWidget {
  Q_OBJECT

 public:
  ReportPage(ReportModel& report, const Snapshot& snapshot, long long revision, QWidget* parent = nullptr);

  // The options column and the preview pane; null on the notice alone.
  QWidget* optionsColumn() const { return optionsColumn_; }
  ReportPreviewPane* previewPane() const { return previewPane_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  ReportModel& report_;
  // What configure needs of the snapshot: its zone, clients and projects.
  Snapshot snapshot_;
  long long revision_;
  QWidget* optionsColumn_ = nullptr;
  ReportPreviewPane* previewPane_ = nullptr;
};

}  // namespace pendrel
