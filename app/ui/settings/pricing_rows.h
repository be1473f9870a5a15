// PricingRows: the long lists of the Pricing page (billing rates, token prices) as one painted list with a button per row.
#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QListView>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>
#include <vector>

namespace pendrel {

class SheetButton;

// What one row shows: a title above a muted detail, and a button at its end.
struct PricingRow {
  enum class Title { medium, callout };

  QString title;
  QString detail;
  QString button;
  // What the button reads out.
  QString accessibleName;
  Title titleStyle = Title::medium;
  // A leading inset, and a dot in the colour before the texts.
  int indent = 0;
  std::optional<QColor> dot;
  // A divider runs above the row.
  bool divided = true;
};

// Rows are made the first time they are asked for (painted or read out), so
// a long list costs nothing for the rows never seen.
class PricingRowModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using Make = std::function<PricingRow(int row)>;

  explicit PricingRowModel(QObject* parent = nullptr);

  void reset(int count, Make make);
  const PricingRow& row(int index) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  int count_ = 0;
  Make make_;
  mutable std::vector<std::optional<PricingRow>> made_;
};

// Paints a row and its button with the sheet kit's secondary button.
class PricingRowDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  static constexpr int rowHeight = 48;

  explicit PricingRowDelegate(QObject* parent = nullptr);
  ~PricingRowDelegate() override;

  // Where the row's button lies within the row's rectangle.
  QRect buttonRect(const QRect& rowRect, const QString& title) const;
  void setButtonsEnabled(bool enabled) { enabled_ = enabled; }
  bool buttonsEnabled() const { return enabled_; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  // Drawn into each row, never shown itself.
  std::unique_ptr<SheetButton> stamp_;
  bool enabled_ = true;
};

// As tall as all its rows, so the page scrolls it with the rest; only the
// rows in view are painted. A click on a row's button (or Return or Space on
// the current row) emits `pressed`, unless the buttons are disabled.
class PricingRowList : public QListView {
  Q_OBJECT

 public:
  explicit PricingRowList(QWidget* parent = nullptr);

  PricingRowModel* rows() const { return model_; }
  PricingRowDelegate* rowDelegate() const { return delegate_; }
  // Shows `count` rows made by `make`.
  void showRows(int count, PricingRowModel::Make make);
  void setButtonsEnabled(bool enabled);
  // The button's rectangle of the row in the list's viewport.
  QRect buttonRect(int row) const;

 signals:
  void pressed(int row);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  PricingRowModel* model_;
  PricingRowDelegate* delegate_;
};

}  // namespace pendrel
