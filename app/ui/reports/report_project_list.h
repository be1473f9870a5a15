// ReportProjectList: the What group's list of the client's projects, "All projects" first, each row a check row.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

namespace pendrel {

class ReportCheckRow;
class ReportModel;

// Rows of "All projects" and then each project with its colour dot, a
// hairline between them, on the field colour in a rounded box. It grows
// with the projects; the column around it scrolls. The rows are made again
// only when the client's projects change, the marks follow every choice.
class ReportProjectList : public QWidget {
  Q_OBJECT

 public:
  explicit ReportProjectList(ReportModel& report, QWidget* parent = nullptr);

  // "All projects", then a row per project in the model's order.
  const std::vector<ReportCheckRow*>& rows() const { return rows_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void follow();
  void rebuild();

  ReportModel& report_;
  std::vector<std::string> names_;
  std::vector<ReportCheckRow*> rows_;
};

}  // namespace pendrel
