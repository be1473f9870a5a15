// The surfaces pages put their content on: a card, which clips what it holds, and a block, which does not.
#pragma once

#include <QPainterPath>
#include <QWidget>

#include "app/ui/kit/theme.h"

namespace pendrel {

// A rounded rectangle of `radius` with the rounded-corner shape the whole design uses.
QPainterPath roundedRect(const QRectF& rect, qreal radius);

// Fills `rect` with a capsule (fully rounded ends) of `fill`; the search and tracking pills sit on one.
void paintCapsule(QPainter& painter, const QRectF& rect, const QColor& fill);

// Content on the card colour, corner radius 16; children never draw past the corners.
class CardSurface : public QWidget {
  Q_OBJECT

 public:
  explicit CardSurface(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

// Content on the block colour, corner radius 12 unless given; children are not clipped.
class BlockSurface : public QWidget {
  Q_OBJECT

 public:
  explicit BlockSurface(qreal radius = 12, QWidget* parent = nullptr);

  qreal radius() const { return radius_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal radius_;
};

// A surface filled with one theme colour, such as the window's chrome.
class FilledSurface : public QWidget {
  Q_OBJECT

 public:
  explicit FilledSurface(ThemeColor color, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ThemeColor color_;
};

// A line one point high across its row, filled with one theme colour.
FilledSurface* horizontalRule(ThemeColor color, QWidget* parent);

}  // namespace pendrel
