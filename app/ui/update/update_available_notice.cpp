// The notice's row on its plate: icon, title and version drawn in white over the selected-sidebar colour.
#include "app/ui/update/update_available_notice.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "app/ui/kit/busy_indicator.h"
#include "app/ui/kit/display_text.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"
#include "app/ui/update/update_checker.h"

namespace pendrel {
namespace {

constexpr int kIconSide = 14;
constexpr int kSpacing = 7;
constexpr int kMinimumGap = 4;
constexpr int kHorizontalMargin = 10;
constexpr int kVerticalMargin = 7;
constexpr qreal kPlateRadius = 8;

QFont titleFont() { return systemFont(12, QFont::Medium); }
QFont versionFont() { return withTabularDigits(titleFont()); }
QColor white(qreal opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

// The width a text takes on one line, rounded up: text is laid out at
// fractional advances, and a width rounded down would cut its last letter.
qreal textWidth(const QFont& font, const QString& text) {
  return std::ceil(QFontMetricsF(font).horizontalAdvance(oneLine(text)));
}

}  // namespace

UpdateAvailableNotice::UpdateAvailableNotice(UpdateChecker& checker, QWidget* parent)
    : QAbstractButton(parent), checker_(checker), spinner_(new BusyIndicator(this)) {
  setObjectName("update-notice");
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  spinner_->setFixedSize(kIconSide, kIconSide);
  spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (checker_.available()) checker_.noticeClicked(*checker_.available());
  });
  connect(&checker_, &UpdateChecker::changed, this, &UpdateAvailableNotice::follow);
  follow();
}

void UpdateAvailableNotice::follow() {
  const auto& feed = checker_.available();
  setVisible(feed.has_value());
  if (!feed) return;
  UpdateNoticeLook look = UpdateNoticeLook::of(checker_.install(), feed->version);
  const QString version = QString::fromStdString(feed->version);
  if (look == look_ && version == version_) return;
  // A download reports many times a second: the layout is asked again only when the texts change.
  const bool resized = look.title != look_.title || version != version_;
  look_ = std::move(look);
  version_ = version;
  spinner_->setVisible(look_.icon == UpdateNoticeLook::Icon::spinner);
  setToolTip(plainToolTip(QString::fromStdString(look_.tooltip)));
  setAccessibleName(QString::fromStdString(look_.accessibleName));
  if (resized) updateGeometry();
  update();
}

QSize UpdateAvailableNotice::sizeHint() const {
  const QFontMetrics title(titleFont());
  const QFontMetrics version(versionFont());
  const qreal width = kHorizontalMargin + kIconSide + kSpacing + textWidth(titleFont(), QString::fromStdString(look_.title)) +
                      kMinimumGap + textWidth(versionFont(), version_) + kHorizontalMargin;
  return {int(width), kVerticalMargin + std::max({kIconSide, title.height(), version.height()}) + kVerticalMargin};
}

QRect UpdateAvailableNotice::iconSlot() const {
  return QRect(kHorizontalMargin, (height() - kIconSide) / 2, kIconSide, kIconSide);
}

void UpdateAvailableNotice::resizeEvent(QResizeEvent*) { spinner_->setGeometry(iconSlot()); }

void UpdateAvailableNotice::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(roundedRect(rect(), kPlateRadius), Theme::sidebarSelected.current());

  const QRect icon = iconSlot();
  const QColor accent = Theme::accent.current();
  if (look_.icon == UpdateNoticeLook::Icon::progress) {
    const QRectF ring = QRectF(icon).adjusted(1.5, 1.5, -1.5, -1.5);
    QColor track = accent;
    track.setAlphaF(0.3f);
    painter.setPen(QPen(track, 2.5));
    painter.drawEllipse(ring);
    painter.setPen(QPen(accent, 2.5, Qt::SolidLine, Qt::FlatCap));
    // From twelve o'clock, clockwise.
    painter.drawArc(ring, 90 * 16, -qRound(look_.fraction * 360 * 16));
  } else if (look_.icon != UpdateNoticeLook::Icon::spinner) {
    const char* symbol =
        look_.icon == UpdateNoticeLook::Icon::restart ? "arrow.clockwise.circle.fill" : "arrow.down.circle.fill";
    painter.drawPixmap(icon.topLeft(), Symbols::pixmap(symbol, accent, kIconSide, devicePixelRatioF()));
  }

  const Shown line = shown();
  const qreal textLeft = icon.right() + 1 + kSpacing;
  const qreal textRight = width() - kHorizontalMargin;
  painter.setFont(versionFont());
  painter.setPen(white(0.55));
  painter.drawText(QRectF(textRight - line.versionWidth, 0, line.versionWidth, height()),
                   Qt::AlignVCenter | Qt::TextSingleLine, line.version);
  painter.setFont(titleFont());
  painter.setPen(white(0.9));
  painter.drawText(QRectF(textLeft, 0, std::max<qreal>(0, textRight - line.versionWidth - kMinimumGap - textLeft), height()),
                   Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, line.title);
}

UpdateAvailableNotice::Shown UpdateAvailableNotice::shown() const {
  const qreal textLeft = iconSlot().right() + 1 + kSpacing;
  const qreal textRight = width() - kHorizontalMargin;
  const QString title = QString::fromStdString(look_.title);
  // The title keeps its room first; the version has what is left.
  const qreal room = std::max<qreal>(0, textRight - textLeft - kMinimumGap);
  const qreal titleWidth = std::min(textWidth(titleFont(), title), room);
  const qreal versionWidth = std::min(textWidth(versionFont(), version_), room - titleWidth);
  return {elidedLine(QFontMetricsF(titleFont()), title, room - versionWidth),
          elidedLine(QFontMetricsF(versionFont()), version_, versionWidth), versionWidth};
}

bool UpdateAvailableNotice::hitButton(const QPoint& position) const {
  return roundedRect(rect(), kPlateRadius).contains(position);
}

}  // namespace pendrel
