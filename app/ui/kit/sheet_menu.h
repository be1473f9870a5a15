// SheetMenu: a pop-up choice drawn as an unfocused sheet field, opening a menu of grouped choices.
#pragma once

#include <QAbstractButton>
#include <QVariant>
#include <functional>
#include <optional>

class QMenu;

namespace pendrel {

class FieldBox;

struct SheetMenuItem {
  QVariant value;
  QString title;
};
using SheetMenuGroup = QList<SheetMenuItem>;

// The field shows the title of the first item, in group order, whose value
// equals the selection, with its dot when `dot` gives one; with no such item
// it shows the placeholder in the muted colour at regular weight. The menu
// lists the groups in order with a divider before every group after the
// first, even an empty one, and marks nothing. Picking an item sets the
// selection to its value, even when it already is that value.
class SheetMenu : public QAbstractButton {
  Q_OBJECT

 public:
  using Dot = std::function<std::optional<QColor>(const QVariant&)>;

  SheetMenu(QList<SheetMenuGroup> groups, QVariant selection, const QString& placeholder = QStringLiteral("Choose\u2026"),
            Dot dot = {}, QWidget* parent = nullptr);

  QVariant selection() const { return selection_; }
  void setSelection(const QVariant& value);
  // The first item that matches the selection.
  std::optional<SheetMenuItem> current() const;
  // What the field shows: the current title or the placeholder, and the dot.
  QString shownText() const;
  std::optional<QColor> shownDot() const;
  QFont shownFont() const;
  QColor shownColor() const;

  // A fresh menu of the choices, as a press opens it.
  QMenu* buildMenu(QWidget* parent);

  QSize sizeHint() const override;

 signals:
  void selectionChanged(const QVariant& value);

 protected:
  // The field box and its label draw everything.
  void paintEvent(QPaintEvent*) override {}

 private:
  void open();

  QList<SheetMenuGroup> groups_;
  QVariant selection_;
  QString placeholder_;
  Dot dot_;
  FieldBox* box_;
};

}  // namespace pendrel
