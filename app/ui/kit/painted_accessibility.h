// Painted parts for assistive tools: a widget that draws its buttons and blocks itself lists them as elements.
#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

namespace pendrel {

// One element a widget paints: its role, name and rectangle in the widget,
// and for a button what pressing it does.
struct PaintedPart {
  QAccessible::Role role = QAccessible::StaticText;
  QString name;
  QString description;
  QRect rect;
  std::function<void()> press;
};

// Mixed into a widget that paints elements of its own; they are asked for
// afresh on every query, so they follow what the widget shows.
class PaintedParts {
 public:
  virtual ~PaintedParts() = default;
  virtual std::vector<PaintedPart> accessibleParts() const = 0;
};

namespace PaintedAccessibility {

// Registers once, for the whole application, the interface that shows a
// PaintedParts widget's parts as its children, after its real child widgets.
void install();

}  // namespace PaintedAccessibility

}  // namespace pendrel
