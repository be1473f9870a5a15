// The totals tables of the Clients, Projects and client pages: header, clickable rows and the project row.
#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

#include "app/navigation/project_totals.h"

class QLabel;

namespace pendrel {

class Dashboard;
struct Snapshot;

// The first column's title, then "Time", "Agent tokens" and "API equivalent" over the rows' cells.
QWidget* columnHeader(const QString& title);

// A row of the table: client icon or colour dot, title over subtitle, the three
// totals cells and a chevron; clicking anywhere on it runs the action.
class TotalsRow : public QAbstractButton {
  Q_OBJECT

 public:
  TotalsRow(const QString& title, const QString& subtitle, std::optional<QColor> dot,
            const std::optional<QString>& client, const TotalsCells& cells, std::function<void()> action,
            QWidget* parent = nullptr);

  QString title() const;
  QString subtitle() const;
  // The Time, Agent tokens and API equivalent cells' texts.
  QStringList cells() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* title_;
  QLabel* subtitle_;
  QList<QLabel*> cells_;
};

// The row of one project, opening its page.
TotalsRow* projectRow(Dashboard& dashboard, const Project& project, const Snapshot& snapshot);

}  // namespace pendrel
