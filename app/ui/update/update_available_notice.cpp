// The notice's row, its plate and its icons.
#include "app/ui/update/update_available_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "app/ui/kit/busy_indicator.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"
#include "app/ui/update/update_checker.h"

namespace pendrel {
namespace {

constexpr int kIconSide = 14;
constexpr qreal plateRadius = 8;

QString qText(const std::string& text) { return QString::fromStdString(text); }

QLabel* whiteLabel(const QFont& font, qreal opacity, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFont(font);
  label->setTextFormat(Qt::PlainText);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor::fromRgbF(1, 1, 1, float(opacity)));
  label->setPalette(palette);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

// A determinate ring or a symbol in the accent colour.
class UpdateAvailableNotice::Icon : public QWidget {
 public:
  explicit Icon(QWidget* parent) : QWidget(parent) {
    setFixedSize(kIconSide, kIconSide);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  void setLook(const UpdateNoticeLook& look) {
    look_ = look;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = Theme::accent.current();
    if (look_.icon == UpdateNoticeLook::Icon::progress) {
      const QRectF ring = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
      QColor track = accent;
      track.setAlphaF(0.3f);
      painter.setPen(QPen(track, 2.5));
      painter.drawEllipse(ring);
      painter.setPen(QPen(accent, 2.5, Qt::SolidLine, Qt::FlatCap));
      // From twelve o'clock, clockwise.
      painter.drawArc(ring, 90 * 16, -qRound(look_.fraction * 360 * 16));
      return;
    }
    const char* symbol =
        look_.icon == UpdateNoticeLook::Icon::restart ? "arrow.clockwise.circle.fill" : "arrow.down.circle.fill";
    painter.drawPixmap(0, 0, Symbols::pixmap(symbol, accent, kIconSide, devicePixelRatioF()));
  }

 private:
  UpdateNoticeLook look_;
};

UpdateAvailableNotice::UpdateAvailableNotice(UpdateChecker& checker, QWidget* parent)
    : QAbstractButton(parent), checker_(checker) {
  setObjectName("update-notice");
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  const QFont font = systemFont(12, QFont::Medium);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 7, 10, 7);
  row->setSpacing(7);
  icon_ = new Icon(this);
  spinner_ = new BusyIndicator(this);
  spinner_->setFixedSize(kIconSide, kIconSide);
  spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
  title_ = whiteLabel(font, 0.9, this);
  version_ = whiteLabel(withTabularDigits(font), 0.55, this);
  row->addWidget(icon_);
  row->addWidget(spinner_);
  row->addWidget(title_);
  row->addSpacing(4);
  row->addStretch(1);
  row->addWidget(version_);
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
  look_ = UpdateNoticeLook::of(checker_.install(), feed->version);
  const bool spinning = look_.icon == UpdateNoticeLook::Icon::spinner;
  icon_->setVisible(!spinning);
  spinner_->setVisible(spinning);
  icon_->setLook(look_);
  title_->setText(qText(look_.title));
  version_->setText(qText(feed->version));
  setToolTip(qText(look_.tooltip));
  setAccessibleName(qText(look_.accessibleName));
}

void UpdateAvailableNotice::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(roundedRect(rect(), plateRadius), Theme::sidebarSelected.current());
}

bool UpdateAvailableNotice::hitButton(const QPoint& position) const {
  return roundedRect(rect(), plateRadius).contains(position);
}

}  // namespace pendrel
