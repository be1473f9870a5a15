// Painting and behaviour of the report option panels' group, switch row, check row and text area.
#include "app/ui/reports/report_option_controls.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSettings>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/display_text.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_dialog.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

namespace {

constexpr int chevronSide = 12;
constexpr int chevronSymbol = 11;
constexpr int headerGap = 7;
constexpr int turnMillis = 150;
constexpr int checkRowHeight = 30;
constexpr int dotSide = 7;
constexpr int rowGap = 8;
constexpr int markSide = 11;
constexpr int areaHeight = 78;
constexpr qreal areaRadius = 10;

// The header as assistive tools read it: a heading whose value says whether the group is open.
class GroupHeaderInterface : public QAccessibleWidget {
 public:
  explicit GroupHeaderInterface(ReportGroupHeader* header) : QAccessibleWidget(header, QAccessible::Heading) {
    addControllingSignal(QStringLiteral("clicked(bool)"));
  }

  QString text(QAccessible::Text kind) const override {
    const auto* header = static_cast<const ReportGroupHeader*>(widget());
    if (kind == QAccessible::Value) return header->open() ? QStringLiteral("Expanded") : QStringLiteral("Collapsed");
    if (kind == QAccessible::Name) return header->text();
    return QAccessibleWidget::text(kind);
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction()) static_cast<ReportGroupHeader*>(widget())->click();
  }
};

QAccessibleInterface* groupHeaderFactory(const QString&, QObject* object) {
  auto* header = qobject_cast<ReportGroupHeader*>(object);
  return header ? new GroupHeaderInterface(header) : nullptr;
}

}  // namespace

ReportGroupHeader::ReportGroupHeader(const QString& title, bool open, QWidget* parent)
    : QAbstractButton(parent), open_(open), angle_(open ? 90 : 0), turn_(new QVariantAnimation(this)) {
  static const bool installed = [] {
    QAccessible::installFactory(groupHeaderFactory);
    return true;
  }();
  Q_UNUSED(installed);
  setPaintedText(*this, title);
  setAccessibleName(title);
  setFont(systemFont(15, QFont::Bold));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  setToolTip(plainToolTip((open ? QStringLiteral("Hide ") : QStringLiteral("Show ")) + title));
  turn_->setDuration(turnMillis);
  turn_->setEasingCurve(QEasingCurve::InOutQuad);
  connect(turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    angle_ = value.toReal();
    update();
  });
}

void ReportGroupHeader::setOpen(bool open) {
  if (open == open_) return;
  open_ = open;
  setToolTip(plainToolTip((open ? QStringLiteral("Hide ") : QStringLiteral("Show ")) + text()));
  turn_->stop();
  turn_->setStartValue(angle_);
  turn_->setEndValue(open ? 90.0 : 0.0);
  turn_->start();
  QAccessibleValueChangeEvent event(this, open ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
  QAccessible::updateAccessibility(&event);
}

QSize ReportGroupHeader::sizeHint() const {
  return {chevronSide + headerGap + fontMetrics().horizontalAdvance(text()),
          std::max(chevronSide, fontMetrics().height())};
}

void ReportGroupHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.save();
  painter.translate(chevronSide / 2.0, height() / 2.0);
  painter.rotate(angle_);
  painter.drawPixmap(QRectF(-chevronSymbol / 2.0, -chevronSymbol / 2.0, chevronSymbol, chevronSymbol),
                     Symbols::pixmap("chevron.right", SheetTheme::muted.current(), chevronSymbol, devicePixelRatioF()),
                     QRectF());
  painter.restore();
  painter.setFont(font());
  painter.setPen(Theme::text.current());
  const QRect title(chevronSide + headerGap, 0, width() - chevronSide - headerGap, height());
  painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   elidedLine(fontMetrics(), text(), title.width()));
}

ReportOptionGroup::ReportOptionGroup(const QString& title, QSettings& settings, const QString& key,
                                     bool openByDefault, Content content, QWidget* parent)
    : QWidget(parent), settings_(settings), key_(key), build_(std::move(content)) {
  const bool open = settings_.value(key_, openByDefault).toBool();
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(14);
  header_ = new ReportGroupHeader(title, open, this);
  stack->addWidget(header_);
  place(open);
  connect(header_, &QAbstractButton::clicked, this, [this] {
    const bool opening = !header_->open();
    settings_.setValue(key_, opening);
    settings_.sync();
    header_->setOpen(opening);
    place(opening);
  });
}

ReportOptionGroup::ReportOptionGroup(const ReportGroupDefinition& group, QSettings& settings, Content content,
                                     QWidget* parent)
    : ReportOptionGroup(QString::fromUtf8(group.title.data(), qsizetype(group.title.size())), settings,
                        QString::fromUtf8(group.key.data(), qsizetype(group.key.size())), group.openByDefault,
                        std::move(content), parent) {}

void ReportOptionGroup::place(bool open) {
  if (!open) {
    if (content_) {
      content_->hide();
      content_->deleteLater();
    }
    content_ = nullptr;
    return;
  }
  content_ = build_();
  content_->setParent(this);
  layout()->addWidget(content_);
  content_->show();
}

ReportSwitch::ReportSwitch(const QString& title, const std::optional<QString>& detail, bool on, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* titleLabel = new ThemedLabel(title, TextStyle::body, Theme::text, QFont::Medium, this);
  titleLabel->setFont(systemFont(13, QFont::Medium));
  texts->addWidget(titleLabel);
  if (detail) {
    detail_ = new ThemedLabel(*detail, TextStyle::body, SheetTheme::muted, std::nullopt, this);
    detail_->setFont(systemFont(11));
    detail_->setWordWrap(true);
    texts->addWidget(detail_);
  }
  row->addLayout(texts, 1);
  row->addSpacing(8);
  switch_ = new SheetSwitch(title, on, this);
  row->addWidget(switch_, 0, Qt::AlignVCenter);
  connect(switch_, &SheetSwitch::toggled, this, &ReportSwitch::toggled);
}

void ReportSwitch::setOn(bool on) {
  const QSignalBlocker quiet(switch_);
  switch_->setChecked(on);
}

ReportCheckRow::ReportCheckRow(const QString& title, std::optional<QColor> dot, bool checked, QWidget* parent)
    : QAbstractButton(parent), dot_(std::move(dot)) {
  setPaintedText(*this, title);
  setAccessibleName(title);
  setCheckable(true);
  setChecked(checked);
  setFont(systemFont(13));
  setFixedHeight(checkRowHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int ReportCheckRow::titleLeft() const { return dot_ ? dotSide + rowGap : 0; }

QSize ReportCheckRow::sizeHint() const {
  return {titleLeft() + fontMetrics().horizontalAdvance(text()) + 6 + rowGap + markSide, checkRowHeight};
}

void ReportCheckRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (dot_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(*dot_);
    painter.drawEllipse(QRectF(0, (height() - dotSide) / 2.0, dotSide, dotSide));
  }
  const int markLeft = width() - markSide;
  const QRect title(titleLeft(), 0, std::max(0, markLeft - 6 - titleLeft()), height());
  painter.setFont(font());
  painter.setPen(Theme::text.current());
  painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   elidedLine(fontMetrics(), text(), title.width()));
  if (!isChecked()) return;
  painter.drawPixmap(QPointF(markLeft, (height() - markSide) / 2.0),
                     Symbols::pixmap("checkmark", Theme::text.current(), markSide, devicePixelRatioF()));
}

ReportTextArea::ReportTextArea(const QString& label, const QString& placeholder, const QString& text,
                               QWidget* parent)
    : QWidget(parent) {
  setFixedHeight(areaHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(7, 8, 7, 8);
  editor_ = new QPlainTextEdit(text, this);
  editor_->setAccessibleName(label);
  editor_->setPlaceholderText(placeholder);
  editor_->setFont(systemFont(13));
  editor_->setFrameShape(QFrame::NoFrame);
  editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  editor_->viewport()->setAutoFillBackground(false);
  editor_->setAutoFillBackground(false);
  editor_->installEventFilter(this);
  stack->addWidget(editor_);
  restyle();
  connect(&AppearanceService::shared(), &AppearanceService::changed, this, &ReportTextArea::restyle);
  connect(editor_, &QPlainTextEdit::textChanged, this, [this] { emit textChanged(editor_->toPlainText()); });
}

QString ReportTextArea::text() const { return editor_->toPlainText(); }

void ReportTextArea::setText(const QString& text) {
  if (text == editor_->toPlainText()) return;
  const QSignalBlocker quiet(editor_);
  editor_->setPlainText(text);
  editor_->viewport()->update();
}

QColor ReportTextArea::fillColor() const { return (focused_ ? SheetTheme::fieldFocused : SheetTheme::field).current(); }

QColor ReportTextArea::borderColor() const { return (focused_ ? SheetTheme::accent : SheetTheme::border).current(); }

void ReportTextArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fillColor());
  const QRectF box(rect());
  painter.drawPath(roundedRect(box, areaRadius));
  // The stroke lies inside the edge.
  const qreal half = borderWidth() / 2;
  painter.setPen(QPen(borderColor(), borderWidth()));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(roundedRect(box.adjusted(half, half, -half, -half), areaRadius - half));
}

bool ReportTextArea::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    focused_ = event->type() == QEvent::FocusIn;
    update();
  }
  return QWidget::eventFilter(watched, event);
}

void ReportTextArea::restyle() {
  applyFieldPalette(editor_);
}

}  // namespace pendrel
