// FlowLayout: children left to right at their ideal sizes, wrapping to a new line when the next does not fit.
#pragma once

#include <QLayout>
#include <QList>
#include <optional>

namespace pendrel {

// Keeps no cache: every size question and every placement measures the
// children's ideal sizes (their size hints) again, so a child that changed
// its text is laid out right on the next pass without being told. Hidden
// children take no room.
class FlowLayout : public QLayout {
  Q_OBJECT

 public:
  explicit FlowLayout(QWidget* parent = nullptr, qreal spacing = 6, qreal lineSpacing = 6);
  ~FlowLayout() override;

  qreal horizontalGap() const { return spacing_; }
  qreal lineGap() const { return lineSpacing_; }

  // The size the children need within a width (the whole of it), or, with
  // none, all in one line as wide as that line; margins included.
  QSizeF flowSize(std::optional<qreal> width) const;

  void addItem(QLayoutItem* item) override;
  int count() const override { return int(items_.size()); }
  QLayoutItem* itemAt(int index) const override { return items_.value(index); }
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;

 private:
  QList<QLayoutItem*> shown() const;

  QList<QLayoutItem*> items_;
  qreal spacing_;
  qreal lineSpacing_;
};

}  // namespace pendrel
