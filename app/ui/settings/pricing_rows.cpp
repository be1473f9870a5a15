// The Pricing page's painted lists: rows made on demand, painted with the kit's fonts and button.
#include "app/ui/settings/pricing_rows.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "app/ui/kit/display_text.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

namespace {

constexpr int buttonHeight = 32;
constexpr int dotSize = 7;
constexpr int dotGap = 8;
constexpr int textGap = 12;

QFont titleFont(PricingRow::Title style) {
  return style == PricingRow::Title::medium ? systemFont(13, QFont::Medium) : textFont(TextStyle::callout);
}

}  // namespace

PricingRowModel::PricingRowModel(QObject* parent) : QAbstractListModel(parent) {}

void PricingRowModel::reset(int count, Make make) {
  beginResetModel();
  count_ = count;
  make_ = std::move(make);
  made_.assign(static_cast<std::size_t>(count), std::nullopt);
  endResetModel();
}

const PricingRow& PricingRowModel::row(int index) const {
  std::optional<PricingRow>& made = made_.at(static_cast<std::size_t>(index));
  if (!made) made = make_(index);
  return *made;
}

int PricingRowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

QVariant PricingRowModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count_) return {};
  const PricingRow& made = row(index.row());
  switch (role) {
    case Qt::DisplayRole: return made.title;
    case Qt::ToolTipRole: return plainToolTip(made.detail);
    case Qt::AccessibleTextRole: return made.accessibleName;
    case Qt::AccessibleDescriptionRole: return made.title + QStringLiteral(", ") + made.detail;
    default: return {};
  }
}

PricingRowDelegate::PricingRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      stamp_(std::make_unique<SheetButton>(QString(), SheetButton::Kind::secondary)) {
  stamp_->setAttribute(Qt::WA_DontShowOnScreen);
}

PricingRowDelegate::~PricingRowDelegate() = default;

QRect PricingRowDelegate::buttonRect(const QRect& rowRect, const QString& title) const {
  stamp_->setText(title);
  const QSize size = stamp_->sizeHint();
  return {rowRect.right() + 1 - size.width(), rowRect.top() + (rowRect.height() - buttonHeight) / 2, size.width(),
          buttonHeight};
}

QSize PricingRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return {0, rowHeight}; }

void PricingRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto* model = qobject_cast<const PricingRowModel*>(index.model());
  if (!model) return;
  const PricingRow& row = model->row(index.row());
  const QRect rect = option.rect;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  if (row.divided) painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), Theme::separator.current());

  const QRect button = buttonRect(rect, row.button);
  stamp_->setEnabled(enabled_);
  stamp_->resize(button.size());
  // Through a pixmap: rendering a widget straight into another one's paint lands off place on a real screen.
  const qreal ratio = painter->device()->devicePixelRatioF();
  QPixmap drawn(button.size() * ratio);
  drawn.setDevicePixelRatio(ratio);
  drawn.fill(Qt::transparent);
  stamp_->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
  painter->drawPixmap(button.topLeft(), drawn);

  int left = rect.left() + row.indent;
  if (row.dot) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(*row.dot);
    painter->drawEllipse(QRectF(left, rect.center().y() - dotSize / 2.0 + 0.5, dotSize, dotSize));
    left += dotSize + dotGap;
  }
  const int width = std::max(0, button.left() - textGap - left);
  const QFont title = titleFont(row.titleStyle);
  const QFont detail = textFont(TextStyle::caption);
  const QFontMetrics titleMetrics(title);
  const QFontMetrics detailMetrics(detail);
  const int spacing = row.titleStyle == PricingRow::Title::medium ? 2 : 1;
  const int top = rect.top() + (rect.height() - titleMetrics.height() - spacing - detailMetrics.height()) / 2;
  painter->setFont(title);
  painter->setPen(Theme::text.current());
  painter->drawText(QRect(left, top, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    elidedLine(titleMetrics, row.title, width));
  painter->setFont(detail);
  painter->setPen(Theme::secondary.current());
  painter->drawText(QRect(left, top + titleMetrics.height() + spacing, width, detailMetrics.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, elidedLine(detailMetrics, row.detail, width));
  painter->restore();
}

PricingRowList::PricingRowList(QWidget* parent)
    : QListView(parent), model_(new PricingRowModel(this)), delegate_(new PricingRowDelegate(this)) {
  setModel(model_);
  setItemDelegate(delegate_);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  viewport()->setAutoFillBackground(false);
  setAutoFillBackground(false);
  setMouseTracking(true);
  setFixedHeight(0);
}

void PricingRowList::showRows(int count, PricingRowModel::Make make) {
  model_->reset(count, std::move(make));
  setFixedHeight(count * PricingRowDelegate::rowHeight);
}

void PricingRowList::setButtonsEnabled(bool enabled) {
  delegate_->setButtonsEnabled(enabled);
  viewport()->update();
}

QRect PricingRowList::buttonRect(int row) const {
  return delegate_->buttonRect(visualRect(model_->index(row)), model_->row(row).button);
}

void PricingRowList::mouseReleaseEvent(QMouseEvent* event) {
  QListView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !delegate_->buttonsEnabled()) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid() && buttonRect(index.row()).contains(event->position().toPoint())) emit pressed(index.row());
}

void PricingRowList::keyPressEvent(QKeyEvent* event) {
  const bool activates = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
  if (activates && currentIndex().isValid()) {
    if (delegate_->buttonsEnabled()) emit pressed(currentIndex().row());
    return;
  }
  QListView::keyPressEvent(event);
}

}  // namespace pendrel
