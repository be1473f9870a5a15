#include "app/ui/menubar/menu_bar_icon.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace pendrel::MenuBarIcon {

namespace {

class GlyphEngine : public QIconEngine {
 public:
  explicit GlyphEngine(Style style) : style_(style) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
    QColor color = QGuiApplication::palette().color(QPalette::WindowText);
    color.setAlphaF(static_cast<float>(opacity(style_)));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    for (const Pill& pill : layout(style_, {double(rect.x()), double(rect.y()), double(rect.width()),
                                            double(rect.height())})) {
      QPainterPath path;
      path.addRoundedRect(QRectF(pill.rect.x, pill.rect.y, pill.rect.width, pill.rect.height), pill.radius,
                          pill.radius);
      if (pill.lineWidth > 0) {
        painter->strokePath(path, QPen(color, pill.lineWidth));
      } else {
        painter->fillPath(path, color);
      }
    }
    painter->restore();
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paint(&painter, QRect(QPoint(), size), mode, state);
    return picture;
  }

  QIconEngine* clone() const override { return new GlyphEngine(style_); }
  QString key() const override { return QStringLiteral("QuillfenGlyph"); }

 private:
  Style style_;
};

}  // namespace

const QIcon& image(Style style) {
  static const QIcon active(new GlyphEngine(Style::active));
  static const QIcon dimmed(new GlyphEngine(Style::dimmed));
  static const QIcon outlined(new GlyphEngine(Style::outlined));
  switch (style) {
    case Style::active:
      return active;
    case Style::dimmed:
      return dimmed;
    case Style::outlined:
      break;
  }
  return outlined;
}

QString label(const TrackingState& state, Instant now) {
  return QString::fromStdString("Quillfen, " + TrackingStatusText::label(state, now));
}

}  // namespace pendrel::MenuBarIcon
