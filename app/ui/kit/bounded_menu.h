// Menus and pop-up lists no wider than about a third of their screen.
#pragma once

#include <QComboBox>
#include <QMenu>

namespace pendrel {

// The widest a menu or a pop-up list may be next to `widget`: a third of the
// width of the screen it shows on.
int popupWidthLimit(const QWidget* widget);

// Each time `menu` or one of its submenus opens, it is kept within
// popupWidthLimit: an item whose text is longer ends in "…" and shows the
// whole as its tooltip, and a text's line breaks show as spaces. Items keep
// their shortcut markers.
void boundMenuWidth(QMenu* menu);

// A menu bounded as boundMenuWidth says, from the start.
class BoundedMenu : public QMenu {
  Q_OBJECT

 public:
  explicit BoundedMenu(QWidget* parent = nullptr);
};

// A combo box that is as wide as a couple of dozen characters whatever its
// items, eliding its choice, and whose list is no wider than
// popupWidthLimit, eliding its items.
class BoundedComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit BoundedComboBox(QWidget* parent = nullptr);

  void showPopup() override;
};

}  // namespace pendrel
