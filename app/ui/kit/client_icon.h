// ClientIcon: a client's icon image, or the first letter of its name on a square tinted in its automatic colour.
#pragma once

#include <QRectF>
#include <QWidget>
#include <optional>

class QPainter;

namespace pendrel {

// Paints a client's icon into the square `rect` (its smaller side): the image at
// the client's chosen icon path, scaled to fill and clipped to rounded corners,
// when `showsImage` is true and the file reads as an image; otherwise the
// client's upper-cased initial ("?" for no client) in its automatic colour on
// that colour at 16 % opacity. For widgets and list delegates alike.
void paintClientIcon(QPainter& painter, const QRectF& rect, const std::optional<QString>& client,
                     bool showsImage = true);

// A square showing one client's icon; it redraws when the chosen icons change.
class ClientIcon : public QWidget {
  Q_OBJECT

 public:
  explicit ClientIcon(std::optional<QString> client, qreal size = 16, bool showsImage = true,
                      QWidget* parent = nullptr);

  void setClient(std::optional<QString> client);
  const std::optional<QString>& client() const { return client_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<QString> client_;
  qreal size_;
  bool showsImage_;
};

}  // namespace pendrel
