// HeadingLabel: a themed label that assistive tools announce as a heading.
#pragma once

#include "app/ui/kit/themed_label.h"

namespace pendrel {

class HeadingLabel : public ThemedLabel {
  Q_OBJECT

 public:
  // The text in the system font at `size` pixels, bold, in the text colour.
  HeadingLabel(const QString& text, int size, QWidget* parent = nullptr);
};

}  // namespace pendrel
