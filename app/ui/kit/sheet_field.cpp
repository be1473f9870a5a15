// The sheet's field caption, the field box with its focus ring, and the text field.
#include "app/ui/kit/sheet_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

namespace {

constexpr int boxHeight = 40;
constexpr qreal boxRadius = 10;
constexpr int ringReach = 3;
constexpr qreal ringRadius = 12;

// The faint accent halo around a focused box.
class FocusRing : public QWidget {
 public:
  explicit FocusRing(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill = SheetTheme::accent.current();
    fill.setAlphaF(0.15f);
    painter.setBrush(fill);
    painter.drawPath(roundedRect(QRectF(rect()), ringRadius));
  }
};

QString span(const QString& text, const QColor& color, QFont::Weight weight) {
  return QStringLiteral("<span style=\"color:%1; font-weight:%2\">%3</span>")
      .arg(color.name(), QString::number(systemFont(12, weight).weight()), text.toHtmlEscaped());
}

}  // namespace

SheetField::SheetField(const QString& label, const std::optional<QString>& note, QWidget* content, QWidget* parent)
    : QWidget(parent), label_(label), note_(note) {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(6);
  caption_ = new QLabel(this);
  caption_->setTextFormat(Qt::RichText);
  caption_->setWordWrap(true);
  caption_->setFont(systemFont(12));
  stack->addWidget(caption_);
  stack->addWidget(content);
  restyle();
  connect(&AppearanceService::shared(), &AppearanceService::changed, this, &SheetField::restyle);
}

void SheetField::setNote(const std::optional<QString>& note) {
  note_ = note;
  restyle();
}

void SheetField::restyle() {
  QString html = span(label_, SheetTheme::label.current(), QFont::DemiBold);
  if (note_) html += span(QStringLiteral(" \u00B7 ") + *note_, SheetTheme::muted.current(), QFont::Normal);
  caption_->setText(html);
}

FieldBox::FieldBox(QWidget* parent) : QWidget(parent) {
  setFixedHeight(boxHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(12, 0, 12, 0);
  row_->setSpacing(6);
}

FieldBox::~FieldBox() { delete ring_; }

void FieldBox::setFocused(bool focused) {
  if (focused_ == focused) return;
  focused_ = focused;
  placeRing();
  update();
}

QRect FieldBox::ringRect() const {
  if (!ring_ || !ring_->isVisible()) return {};
  return QRect(mapFrom(ring_->parentWidget(), ring_->pos()), ring_->size());
}

void FieldBox::placeRing() {
  if (!focused_ || !isVisible()) {
    if (ring_) ring_->hide();
    return;
  }
  // The nearest ancestor the ring fits in, so that no wrapper clips it.
  QWidget* host = parentWidget();
  QRect wanted;
  for (; host; host = host->parentWidget()) {
    wanted = QRect(mapTo(host, QPoint(0, 0)), size()).adjusted(-ringReach, -ringReach, ringReach, ringReach);
    if (host->rect().contains(wanted) || host->isWindow()) break;
    host->installEventFilter(this);
  }
  if (!host) return;
  if (ring_ && ring_->parentWidget() != host) delete ring_;
  if (!ring_) ring_ = new FocusRing(host);
  ring_->setGeometry(wanted);
  ring_->lower();
  ring_->show();
}

bool FieldBox::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange: placeRing(); break;
    default: break;
  }
  return QWidget::event(event);
}

bool FieldBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize) placeRing();
  return QWidget::eventFilter(watched, event);
}

void FieldBox::mousePressEvent(QMouseEvent* event) {
  if (QWidget* proxy = focusProxy()) {
    proxy->setFocus(Qt::MouseFocusReason);
    return;
  }
  QWidget::mousePressEvent(event);
}

void FieldBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box(rect());
  painter.setPen(Qt::NoPen);
  painter.setBrush((focused_ ? SheetTheme::fieldFocused : SheetTheme::field).current());
  painter.drawPath(roundedRect(box, boxRadius));
  // The border lies inside the box's edge.
  const qreal line = focused_ ? 1.5 : 1.0;
  painter.setPen(QPen((focused_ ? SheetTheme::accent : SheetTheme::border).current(), line));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(roundedRect(box.adjusted(line / 2, line / 2, -line / 2, -line / 2), boxRadius - line / 2));
}

SheetTextField::SheetTextField(const QString& placeholder, const QString& text, const Options& options,
                               QWidget* parent)
    : QWidget(parent), autofocus_(options.autofocus) {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  box_ = new FieldBox(this);
  stack->addWidget(box_);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  const auto fixedText = [&](const QString& shown) {
    auto* label = new ThemedLabel(shown, TextStyle::body, SheetTheme::muted, std::nullopt, box_);
    label->setFont(systemFont(14));
    return label;
  };
  if (options.prefix) {
    prefix_ = fixedText(*options.prefix);
    box_->row()->addWidget(prefix_);
  }
  edit_ = new QLineEdit(text, box_);
  edit_->setFrame(false);
  edit_->setPlaceholderText(placeholder);
  QPalette clear = edit_->palette();
  clear.setColor(QPalette::Base, Qt::transparent);
  edit_->setPalette(clear);
  edit_->setAlignment(options.numeric ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
  if (options.mono) {
    edit_->setFont(monospacedFont(12));
  } else {
    edit_->setFont(options.numeric ? systemFont(15, QFont::DemiBold) : systemFont(14));
  }
  box_->row()->addWidget(edit_, 1);
  if (options.suffix) {
    suffix_ = fixedText(*options.suffix);
    box_->row()->addWidget(suffix_);
  }
  box_->setFocusProxy(edit_);
  setFocusProxy(edit_);
  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::textChanged, this, &SheetTextField::textChanged);
}

QString SheetTextField::text() const { return edit_->text(); }

void SheetTextField::setText(const QString& text) { edit_->setText(text); }

void SheetTextField::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // Never while the window is still being put together: on the next turn of the event loop.
  if (autofocus_) QTimer::singleShot(0, edit_, [edit = edit_] { edit->setFocus(Qt::OtherFocusReason); });
}

bool SheetTextField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    box_->setFocused(event->type() == QEvent::FocusIn);
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace pendrel
