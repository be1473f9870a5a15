// StatTile and SectionTitle: a labelled figure on a block, and the heading of a page's section.
#pragma once

#include <QWidget>
#include <optional>

#include "app/ui/kit/surfaces.h"

class QLabel;

namespace pendrel {

// A figure on one line in 22-pixel bold with digits of equal width. When the
// line is too narrow it shrinks, down to 70 % of its size, and only then is
// cut with an ellipsis.
class StatValue : public QWidget {
  Q_OBJECT

 public:
  explicit StatValue(const QString& text, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The font and the text drawn in the current width.
  QFont shownFont() const;
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

class StatTile : public BlockSurface {
  Q_OBJECT

 public:
  StatTile(const QString& title, const QString& value, const std::optional<QString>& detail = std::nullopt,
           QWidget* parent = nullptr);

  QLabel* title() const { return title_; }
  StatValue* value() const { return value_; }
  QLabel* detail() const { return detail_; }

 private:
  QLabel* title_;
  StatValue* value_;
  QLabel* detail_ = nullptr;
};

// A bold title and, at the right on the same baseline, an optional note.
class SectionTitle : public QWidget {
  Q_OBJECT

 public:
  explicit SectionTitle(const QString& title, const std::optional<QString>& note = std::nullopt,
                        QWidget* parent = nullptr);

  QLabel* title() const { return title_; }
  QLabel* note() const { return note_; }

 private:
  QLabel* title_;
  QLabel* note_ = nullptr;
};

}  // namespace pendrel
