// HeadingLabel: a themed label that assistive tools announce as a heading.
#pragma once

#include "app/ui/kit/themed_label.h"

namespace pendrel {

// The sizes of the kit's own headings: a page's title and a section's title.
inline constexpr int pageTitleSize = 28;
inline constexpr int sectionTitleSize = 16;

class HeadingLabel : public ThemedLabel {
  Q_OBJECT

 public:
  // The text in the system font at `size` pixels, bold, in the text colour.
  HeadingLabel(const QString& text, int size, QWidget* parent = nullptr);
};

}  // namespace pendrel
