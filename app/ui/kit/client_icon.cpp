// Client icons: the image or the letter form, painted for widgets and delegates.
#include "app/ui/kit/client_icon.h"

#include <QCache>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "app/ui/kit/core/project_color_rules.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/text_styles.h"

namespace pendrel {

namespace {

constexpr qreal cornerShare = 0.22;
constexpr qreal letterShare = 0.55;
constexpr qreal backgroundOpacity = 0.16;

// The image at `path`, read again whenever the file's time or size changes;
// a null image when it is missing or does not read.
QImage iconImage(const QString& path) {
  struct Read {
    QDateTime modified;
    qint64 size;
    QImage image;
  };
  // Painting happens on one thread per application, but a cache per thread needs no lock.
  thread_local QCache<QString, Read> cache(64);
  const QFileInfo file(path);
  if (!file.isFile()) return {};
  if (const Read* read = cache.object(path); read && read->modified == file.lastModified() && read->size == file.size()) {
    return read->image;
  }
  QImageReader reader(path);
  auto* read = new Read{file.lastModified(), file.size(), reader.read()};
  const QImage image = read->image;
  cache.insert(path, read);
  return image;
}

// The centred square of the image that fills the icon when scaled.
QRectF centredSquare(const QImage& image) {
  const qreal side = qMin(image.width(), image.height());
  return QRectF((image.width() - side) / 2, (image.height() - side) / 2, side, side);
}

}  // namespace

void paintClientIcon(QPainter& painter, const QRectF& rect, const std::optional<QString>& client, bool showsImage) {
  const qreal size = qMin(rect.width(), rect.height());
  const QRectF square(rect.center() - QPointF(size / 2, size / 2), QSizeF(size, size));
  const qreal radius = size * cornerShare;
  QPainterPath corners;
  corners.addRoundedRect(square, radius, radius);

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const std::optional<QString> path = client && showsImage ? ProjectColor::choices().icon(*client) : std::nullopt;
  const QImage image = path ? iconImage(*path) : QImage();
  if (!image.isNull()) {
    painter.setClipPath(corners, Qt::IntersectClip);
    painter.drawImage(square, image, centredSquare(image));
  } else {
    const QString name = client.value_or(QStringLiteral("?"));
    const QColor color = ProjectColor::automatic(name);
    QColor background = color;
    background.setAlphaF(color.alphaF() * backgroundOpacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawPath(corners);
    painter.setPen(color);
    painter.setFont(systemFont(qMax(1, qRound(size * letterShare)), QFont::DemiBold));
    painter.drawText(square, Qt::AlignCenter, QString::fromStdString(clientInitial(name.toStdString())));
  }
  painter.restore();
}

ClientIcon::ClientIcon(std::optional<QString> client, qreal size, bool showsImage, QWidget* parent)
    : QWidget(parent), client_(std::move(client)), size_(size), showsImage_(showsImage) {
  setFixedSize(sizeHint());
  connect(&ProjectColor::choices(), &ProjectColor::Choices::changed, this, qOverload<>(&QWidget::update));
}

void ClientIcon::setClient(std::optional<QString> client) {
  if (client == client_) return;
  client_ = std::move(client);
  update();
}

QSize ClientIcon::sizeHint() const { return QSize(qCeil(size_), qCeil(size_)); }

void ClientIcon::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintClientIcon(painter, QRectF(0, 0, size_, size_), client_, showsImage_);
}

}  // namespace pendrel
