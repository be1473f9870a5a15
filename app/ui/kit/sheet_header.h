// SheetHeader: the dark band at the top of a sheet with its title, dot, chips, subtitle and close button.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace pendrel {

class CircleButton;
class ElidedLabel;

// What a sheet's header shows.
struct SheetHeading {
  QString title;
  // A coloured dot before the title.
  std::optional<QColor> dot = std::nullopt;
  // Small labels under the title, in order.
  QStringList chips = {};
  // A line of detail under the chips.
  std::optional<QString> subtitle = std::nullopt;
  // Draws the subtitle in the monospaced face.
  bool monoSubtitle = false;
};

// Light text on the chrome colour in every appearance. Rows that are not given
// (dot, chips, subtitle) leave no gap. With `close` it shows a close button
// that runs it; `topInset` adds room above the title for windows that show the
// header on its own.
class SheetHeader : public QWidget {
  Q_OBJECT

 public:
  SheetHeader(const SheetHeading& heading, std::function<void()> close, int topInset = 0, QWidget* parent = nullptr);

  void setCloseDisabled(bool disabled);
  // The title and the dot's colour follow what the sheet edits; a header made without a dot keeps none.
  void setTitle(const QString& title);
  void setDotColor(const QColor& color);

  ElidedLabel* titleLabel() const { return title_; }
  ElidedLabel* subtitleLabel() const { return subtitle_; }
  QWidget* chipRow() const { return chips_; }
  QWidget* dot() const { return dot_; }
  CircleButton* closeButton() const { return close_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ElidedLabel* title_ = nullptr;
  ElidedLabel* subtitle_ = nullptr;
  QWidget* chips_ = nullptr;
  QWidget* dot_ = nullptr;
  CircleButton* close_ = nullptr;
};

}  // namespace pendrel
