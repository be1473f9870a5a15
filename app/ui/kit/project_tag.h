// ProjectTag: the capsule that names an activity's client and project, or marks it "Unassigned".
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>

class QPainter;

namespace pendrel {

// The tag's values and drawing, shared by the painted activity rows and the
// widget below. A client without a project is not shown.
class ProjectTag {
 public:
  ProjectTag(std::optional<QString> client, std::optional<QString> project);

  // "Client / Project", "Project", or "Unassigned".
  QString text() const { return text_; }
  bool unassigned() const { return !project_; }
  // The project's colour, or the secondary colour for unassigned work.
  QColor textColor() const;
  // The project's colour at 14 %, clear for unassigned work.
  QColor fill() const;
  // Caption2 at medium weight.
  static QFont font();
  // The natural size: the whole text on one line, 6 px aside and 2 px above and below.
  QSize size() const;
  // Draws the capsule at the top left of `rect` in its natural size, or no
  // wider than `widest` with its text elided: the tint, or the dashed grey
  // border of unassigned work, and the text.
  void paint(QPainter& painter, const QPointF& topLeft, std::optional<qreal> widest = std::nullopt) const;

 private:
  std::optional<QString> project_;
  QString text_;
};

// The tag as a widget of fixed natural size, for views built of widgets. A
// long name asks for about 30 average characters at most, ends in "…" and
// is then the tooltip: the text beside the tag keeps its room.
class ProjectTagView : public QWidget {
 public:
  ProjectTagView(const std::optional<QString>& client, const std::optional<QString>& project,
                 QWidget* parent = nullptr);
  const ProjectTag& tag() const { return tag_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ProjectTag tag_;
};

// The label style of the rows' small labels: the symbol at small scale, 4 px,
// then the text, centred on one line.
namespace CompactLabelStyle {

inline constexpr int spacing = 4;
// The symbol's side for a font: three quarters of the text's height.
int symbolSize(const QFont& font);
QSize size(const QString& text, const QFont& font);
// Draws the symbol and the text in `color`, vertically centred in `rect`, from its left edge.
void paint(QPainter& painter, const QRectF& rect, std::string_view symbol, const QString& text, const QFont& font,
           const QColor& color);

}  // namespace CompactLabelStyle

}  // namespace pendrel
