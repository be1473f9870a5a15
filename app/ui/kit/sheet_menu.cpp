// The sheet menu's label, painted inside a field box, and its grouped pop-up menu.
#include "app/ui/kit/sheet_menu.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include "app/ui/kit/bounded_menu.h"
#include "app/ui/kit/display_text.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"

namespace pendrel {

namespace {

constexpr int dotSide = 8;
constexpr int spacing = 10;
constexpr int chevronSide = 10;

// The dot, the title and the chevron at the trailing edge.
class MenuLabel : public QWidget {
 public:
  explicit MenuLabel(const SheetMenu* menu, QWidget* parent) : QWidget(parent), menu_(menu) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    qreal left = 0;
    if (const std::optional<QColor> dot = menu_->shownDot()) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(*dot);
      painter.drawEllipse(QRectF(0, (height() - dotSide) / 2.0, dotSide, dotSide));
      left = dotSide + spacing;
    }
    const qreal chevronLeft = width() - chevronSide;
    const QFontMetrics metrics(menu_->shownFont());
    const int room = std::max(0, int(chevronLeft - 6 - left));
    painter.setFont(menu_->shownFont());
    painter.setPen(menu_->shownColor());
    painter.drawText(QRectF(left, 0, room, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     elidedLine(metrics, menu_->shownText(), room));
    const QPixmap chevron =
        Symbols::pixmap("chevron.up.chevron.down", SheetTheme::muted.current(), chevronSide, devicePixelRatioF());
    painter.drawPixmap(QPointF(chevronLeft, (height() - chevronSide) / 2.0), chevron);
  }

 private:
  const SheetMenu* menu_;
};

}  // namespace

SheetMenu::SheetMenu(QList<SheetMenuGroup> groups, QVariant selection, const QString& placeholder, Dot dot,
                     QWidget* parent)
    : QAbstractButton(parent),
      groups_(std::move(groups)),
      selection_(std::move(selection)),
      placeholder_(placeholder),
      dot_(std::move(dot)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  box_ = new FieldBox(this);
  box_->setAttribute(Qt::WA_TransparentForMouseEvents);
  box_->row()->addWidget(new MenuLabel(this, box_));
  stack->addWidget(box_);
  setFixedHeight(box_->height());
  connect(this, &SheetMenu::clicked, this, &SheetMenu::open);
}

QSize SheetMenu::sizeHint() const { return {QAbstractButton::sizeHint().width(), box_->height()}; }

void SheetMenu::setSelection(const QVariant& value) {
  selection_ = value;
  update();
  box_->update();
}

std::optional<SheetMenuItem> SheetMenu::current() const {
  for (const SheetMenuGroup& group : groups_) {
    for (const SheetMenuItem& item : group) {
      if (item.value == selection_) return item;
    }
  }
  return std::nullopt;
}

QString SheetMenu::shownText() const {
  const std::optional<SheetMenuItem> item = current();
  return item ? item->title : placeholder_;
}

std::optional<QColor> SheetMenu::shownDot() const {
  const std::optional<SheetMenuItem> item = current();
  if (!item || !dot_) return std::nullopt;
  return dot_(item->value);
}

QFont SheetMenu::shownFont() const { return systemFont(14, current() ? QFont::Medium : QFont::Normal); }

QColor SheetMenu::shownColor() const { return (current() ? Theme::text : SheetTheme::muted).current(); }

QMenu* SheetMenu::buildMenu(QWidget* parent) {
  auto* menu = new BoundedMenu(parent);
  // An empty group still gets its divider.
  menu->setSeparatorsCollapsible(false);
  for (qsizetype position = 0; position < groups_.size(); ++position) {
    if (position > 0) menu->addSeparator();
    for (const SheetMenuItem& item : groups_[position]) {
      connect(menu->addAction(actionText(item.title)), &QAction::triggered, this, [this, value = item.value] {
        setSelection(value);
        emit selectionChanged(value);
      });
    }
  }
  return menu;
}

void SheetMenu::open() {
  QMenu* menu = buildMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setMinimumWidth(std::min(width(), popupWidthLimit(this)));
  menu->popup(mapToGlobal(QPoint(0, height())));
}

}  // namespace pendrel
